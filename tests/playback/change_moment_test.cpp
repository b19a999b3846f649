/*
 * Checks how long the player may wait before the picture can change: either something is due now,
 * or NextChangeMoment gives a time of day. Each row sets up one entry, the playback state and a
 * start stamp, then runs one tick of the fake clock, and the answer is computed from that state.
 * Where a frame decides the moment, the test ticks again at that hundredth and at the one before
 * it, proving that it is the first to reach the frame.
 */
#include "playback/change_moment.h"

#include <gtest/gtest.h>

#include <climits>
#include <string_view>

#include "playback/playback_clock.h"
#include "support/reader_fixture.h"
#include "support/row_name.h"

namespace {

// "hh:mm:ss.hh"
LocalTime At(std::string_view clock) {
  // Reads two digits at a fixed offset without checking them, so the text must have exactly this
  // form: "12:00:00.40" gives 12, 0, 0 and 40.
  const auto field = [&](size_t at) {
    return static_cast<uint16_t>((clock[at] - '0') * 10 + (clock[at + 1] - '0'));
  };
  return LocalTime{field(0), field(3), field(6), field(9)};
}

enum class Found { dueNow, theFrame, aBound };  // a bound: the second or the midnight

// The frame awaited is endFrame while the entry is shown and startFrame otherwise. At 25 fps a
// frame lasts 4 hundredths: base 100 with adjustment -95 stands at 5, so start frame 10 is 5
// frames or 20 hundredths away, at 12:00:00.20. Frame 1000 would take 40 seconds, so the answer is
// the bound of one second after the tick. A frame that the elapsed count wraps before reaching
// gives a bound as well.
struct MomentCase {
  const char* name;
  int32_t frameRate;
  const char* started;  // the start stamp's time of day, on the fake's date
  const char* tick;     // what the last tick read
  int32_t basePosition;
  int32_t adjustment;
  int32_t startFrame;
  int32_t endFrame;
  bool entryShown;
  Found found;
  const char* moment;  // unless due now
};

// clang-format off
const MomentCase momentCases[] = {
    {"the awaited start frame", 25, "12:00:00.00", "12:00:00.00", 0, 0, 10, 20, false,
     Found::theFrame, "12:00:00.40"},
    {"the end frame of the entry on screen", 25, "12:00:00.00", "12:00:00.40", 0, 0, 10, 15, true,
     Found::theFrame, "12:00:00.60"},
    {"a start frame reached is due now", 25, "12:00:00.00", "12:00:00.00", 0, 0, 0, 5, false,
     Found::dueNow, ""},
    {"an entry on screen whose range has passed is due now", 25, "12:00:00.00", "12:00:00.00", 0,
     0, 0, 0, true, Found::dueNow, ""},
    {"a frame more than a second ahead waits a second", 25, "12:00:00.00", "12:00:00.00", 0, 0,
     1000, 2000, false, Found::aBound, "12:00:01.00"},
    {"an entry on screen seeked back before its start waits for its end", 25, "12:00:00.00",
     "12:00:00.00", 0, 0, 5, 10, true, Found::theFrame, "12:00:00.40"},
    {"at 21 fps frame 21 comes a hundredth after a second", 21, "12:00:00.00", "12:00:00.50", 0, 0,
     21, 30, false, Found::theFrame, "12:00:01.01"},
    {"seeks move the frame", 25, "12:00:00.00", "12:00:00.00", 100, -95, 10, 20, false,
     Found::theFrame, "12:00:00.20"},
    {"a negative position reaches 0", 25, "12:00:00.00", "12:00:00.00", 0, -5, 0, 0, false,
     Found::theFrame, "12:00:00.20"},
    {"the largest position", 25, "12:00:00.00", "12:00:00.00", INT32_MAX - 10, 0, INT32_MAX,
     INT32_MAX, false, Found::theFrame, "12:00:00.40"},
    {"midnight comes first", 25, "23:59:00.00", "23:59:59.50", 0, 0, 90000, 90001, false,
     Found::aBound, "24:00:00.00"},
    {"midnight comes before the frame", 25, "23:59:00.00", "23:59:59.80", 0, 0, 1500, 1600, false,
     Found::aBound, "24:00:00.00"},
    {"the last frame before the four-hour wrap", 25, "08:00:00.00", "11:59:59.00", 0, 0, 0,
     359999, true, Found::theFrame, "11:59:59.96"},
    {"a frame beyond the four-hour wrap waits a second", 25, "08:00:00.00", "11:59:59.50", 0, 0,
     0, 360000, true, Found::aBound, "12:00:00.50"},
    {"a clock set back reaches a frame before the elapsed time wraps", 25, "12:00:00.00",
     "11:59:59.50", 0, 0, 0, 221812, true, Found::theFrame, "11:59:59.52"},
    {"a clock set back, a frame beyond the wrap of the elapsed time", 25, "12:00:00.00",
     "11:59:59.50", 0, 0, 0, 221824, true, Found::aBound, "12:00:00.50"},
};
// clang-format on

// A tick of the running clock at `clock`.
void TickAt(const LocalTime& clock) {
  // The clock is set first because UpdateElapsed reads it. The date must match the start stamp's,
  // or the tick reports a change of date.
  fake::SetTimeOfDay(clock.hour, clock.minute, clock.second, clock.hundredths);
  ASSERT_EQ(UpdateElapsed(), ClockOutcome::sameDate);
}

class NextChange : public testing::TestWithParam<MomentCase> {
 protected:
  void SetUp() override {
    const MomentCase& row = GetParam();
    StartFresh(row.frameRate);
    LoadEntries({{row.startFrame, row.endFrame, "a"}});
    playback.running = true;
    playback.basePosition = row.basePosition;
    playback.adjustment = row.adjustment;
    playback.entryShown = row.entryShown;
    const LocalTime started = At(row.started);
    playback.startStamp = {
        2026, 12, 22, started.hour, started.minute, started.second, started.hundredths};
    // The tick comes last: it needs the start stamp and the frame rate, and it fills in the
    // elapsed frames that NextChangeMoment works from.
    TickAt(At(row.tick));
  }
};

TEST_P(NextChange, IsTheFirstHundredthThatCanChangeThePicture) {
  const MomentCase& row = GetParam();
  const ChangeMoment next = NextChangeMoment();
  ASSERT_EQ(next.dueNow, row.found == Found::dueNow);
  if (next.dueNow) return;
  EXPECT_EQ(fake::TimeOfDayText(next.moment), row.moment);
  // At a bound the position need not have reached the frame, so the ticks below would prove
  // nothing.
  if (row.found != Found::theFrame) return;
  // The tick at that hundredth finds the frame, the one a hundredth earlier does not.
  const int32_t frame = row.entryShown ? row.endFrame : row.startFrame;
  TickAt(next.moment);
  EXPECT_GE(currentPosition(), frame);
  const LocalTime& moment = next.moment;
  // Steps back one hundredth by way of a count within the hour, so that it borrows across seconds
  // and minutes: 12:00:01.01 gives 100, which is 12:00:01.00. The hour is kept, so a row that
  // finds its frame must not have its moment on the full hour.
  const uint32_t earlier = (moment.minute * 60u + moment.second) * 100u + moment.hundredths - 1;
  TickAt({moment.hour, static_cast<uint16_t>(earlier / 6000),
          static_cast<uint16_t>(earlier / 100 % 60), static_cast<uint16_t>(earlier % 100)});
  EXPECT_LT(currentPosition(), frame);
}

INSTANTIATE_TEST_SUITE_P(, NextChange, testing::ValuesIn(momentCases), RowName());

TEST(NextChangeMoment, OnceTheTableIsUsedUpIsASecondAway) {
  StartFresh();
  playback.running = true;
  // An index equal to the slot count is past the last slot, so there is no entry to wait for and
  // only the one-second bound is left.
  playback.currentIndex = subtitleSlotCount;
  playback.startStamp = {2026, 12, 22, 12, 0, 0, 0};
  ASSERT_EQ(UpdateElapsed(), ClockOutcome::sameDate);
  const ChangeMoment next = NextChangeMoment();
  EXPECT_FALSE(next.dueNow);
  EXPECT_EQ(next.moment.second, 1);
}

TEST(NextChangeMoment, IsDueNowOnceTheClockStopped) {
  StartFresh();
  // The entry is far off, so the answer can come only from the clock not running.
  LoadEntries({{1000, 2000, "far"}});
  EXPECT_TRUE(NextChangeMoment().dueNow);
}

}  // namespace
