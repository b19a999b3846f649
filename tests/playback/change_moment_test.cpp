#include "playback/change_moment.h"

#include <gtest/gtest.h>

#include <climits>

#include "playback/playback_clock.h"
#include "playback/reader_fixture.h"
#include "row_name.h"

namespace {

struct Clock {
  uint16_t hour, minute, second, hundredths;
};

bool operator==(const Clock& a, const Clock& b) {
  return a.hour == b.hour && a.minute == b.minute && a.second == b.second &&
         a.hundredths == b.hundredths;
}

struct MomentCase {
  const char* name;
  int32_t frameRate;
  Clock started;  // the start stamp's time of day, on the fake's date
  Clock tick;     // what the last tick read
  int32_t basePosition;
  int32_t adjustment;
  TestEntry entry;
  bool entryShown;
  bool dueNow;
  Clock moment;          // when not due now
  bool reachesTheFrame;  // the moment is that of the frame, not a bound
};

const MomentCase momentCases[] = {
    {"the awaited start frame",
     25,
     {12, 0, 0, 0},
     {12, 0, 0, 0},
     0,
     0,
     {10, 20, "a"},
     false,
     false,
     {12, 0, 0, 40},
     true},
    {"the end frame of the entry on screen",
     25,
     {12, 0, 0, 0},
     {12, 0, 0, 40},
     0,
     0,
     {10, 15, "a"},
     true,
     false,
     {12, 0, 0, 60},
     true},
    {"a start frame reached is due at once",
     25,
     {12, 0, 0, 0},
     {12, 0, 0, 0},
     0,
     0,
     {0, 5, "a"},
     false,
     true,
     {},
     false},
    {"an entry on screen whose range has passed is due at once",
     25,
     {12, 0, 0, 0},
     {12, 0, 0, 0},
     0,
     0,
     {0, 0, "a"},
     true,
     true,
     {},
     false},
    {"a frame more than a second ahead waits a second",
     25,
     {12, 0, 0, 0},
     {12, 0, 0, 0},
     0,
     0,
     {1000, 2000, "a"},
     false,
     false,
     {12, 0, 1, 0},
     false},
    {"an entry on screen seeked back before its start waits for its end",
     25,
     {12, 0, 0, 0},
     {12, 0, 0, 0},
     0,
     0,
     {5, 10, "a"},
     true,
     false,
     {12, 0, 0, 40},
     true},
    {"at 21 fps frame 21 comes a hundredth after a second",
     21,
     {12, 0, 0, 0},
     {12, 0, 0, 50},
     0,
     0,
     {21, 30, "a"},
     false,
     false,
     {12, 0, 1, 1},
     true},
    {"seeks move the frame",
     25,
     {12, 0, 0, 0},
     {12, 0, 0, 0},
     100,
     -95,
     {10, 20, "a"},
     false,
     false,
     {12, 0, 0, 20},
     true},
    {"a negative position reaches 0",
     25,
     {12, 0, 0, 0},
     {12, 0, 0, 0},
     0,
     -5,
     {0, 0, ""},
     false,
     false,
     {12, 0, 0, 20},
     true},
    {"the largest position",
     25,
     {12, 0, 0, 0},
     {12, 0, 0, 0},
     INT32_MAX - 10,
     0,
     {INT32_MAX, INT32_MAX, "a"},
     false,
     false,
     {12, 0, 0, 40},
     true},
    {"midnight comes first",
     25,
     {23, 59, 0, 0},
     {23, 59, 59, 50},
     0,
     0,
     {90000, 90001, "a"},
     false,
     false,
     {24, 0, 0, 0},
     false},
    {"midnight comes before the frame",
     25,
     {23, 59, 0, 0},
     {23, 59, 59, 80},
     0,
     0,
     {1500, 1600, "a"},
     false,
     false,
     {24, 0, 0, 0},
     false},
    {"the last frame before the four-hour wrap",
     25,
     {8, 0, 0, 0},
     {11, 59, 59, 0},
     0,
     0,
     {0, 359999, "a"},
     true,
     false,
     {11, 59, 59, 96},
     true},
    {"a frame beyond the four-hour wrap waits a second",
     25,
     {8, 0, 0, 0},
     {11, 59, 59, 50},
     0,
     0,
     {0, 360000, "a"},
     true,
     false,
     {12, 0, 0, 50},
     false},
    {"a clock set back reaches a frame before the elapsed time wraps",
     25,
     {12, 0, 0, 0},
     {11, 59, 59, 50},
     0,
     0,
     {0, 221812, "a"},
     true,
     false,
     {11, 59, 59, 52},
     true},
    {"a clock set back, a frame beyond the wrap of the elapsed time",
     25,
     {12, 0, 0, 0},
     {11, 59, 59, 50},
     0,
     0,
     {0, 221824, "a"},
     true,
     false,
     {12, 0, 0, 50},
     false},
};

class NextChange : public testing::TestWithParam<MomentCase> {
 protected:
  void SetUp() override {
    const MomentCase& row = GetParam();
    StartFresh(row.frameRate);
    LoadEntries({row.entry});
    playback.running = true;
    playback.basePosition = row.basePosition;
    playback.adjustment = row.adjustment;
    playback.entryShown = row.entryShown;
    playback.startStamp = {2026,
                           12,
                           22,
                           row.started.hour,
                           row.started.minute,
                           row.started.second,
                           row.started.hundredths};
    Tick(row.tick.hour, row.tick.minute, row.tick.second, row.tick.hundredths);
  }

  static void Tick(uint16_t hour, uint16_t minute, uint16_t second, uint16_t hundredths) {
    fake::SetTimeOfDay(hour, minute, second, hundredths);
    ASSERT_EQ(UpdateElapsed(), ClockOutcome::sameDate);
  }
};

TEST_P(NextChange, IsTheFirstHundredthThatCanChangeThePicture) {
  const MomentCase& row = GetParam();
  const int32_t frame = row.entryShown ? row.entry.endFrame : row.entry.startFrame;
  const ChangeMoment next = NextChangeMoment();
  ASSERT_EQ(next.dueNow, row.dueNow);
  if (row.dueNow) return;
  const LocalTime& moment = next.moment;
  EXPECT_EQ((Clock{moment.hour, moment.minute, moment.second, moment.hundredths}), row.moment);
  if (!row.reachesTheFrame) return;
  // The tick at that hundredth finds the frame, the one a hundredth earlier does not.
  Tick(moment.hour, moment.minute, moment.second, moment.hundredths);
  EXPECT_GE(currentPosition(), frame);
  const uint32_t earlier = (moment.minute * 60u + moment.second) * 100u + moment.hundredths - 1;
  Tick(moment.hour, static_cast<uint16_t>(earlier / 6000),
       static_cast<uint16_t>(earlier / 100 % 60), static_cast<uint16_t>(earlier % 100));
  EXPECT_LT(currentPosition(), frame);
}

INSTANTIATE_TEST_SUITE_P(, NextChange, testing::ValuesIn(momentCases), RowName());

TEST(NextChangeMoment, OnceTheTableIsUsedUpIsASecondAway) {
  StartFresh();
  playback.running = true;
  playback.currentIndex = subtitleSlotCount;
  playback.startStamp = {2026, 12, 22, 12, 0, 0, 0};
  ASSERT_EQ(UpdateElapsed(), ClockOutcome::sameDate);
  const ChangeMoment next = NextChangeMoment();
  EXPECT_FALSE(next.dueNow);
  EXPECT_EQ(next.moment.second, 1);
}

TEST(NextChangeMoment, IsDueNowOnceTheClockStopped) {
  StartFresh();
  LoadEntries({{1000, 2000, "far"}});
  EXPECT_TRUE(NextChangeMoment().dueNow);
}

}  // namespace
