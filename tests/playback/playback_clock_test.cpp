/*
 * Drives the playback clock against a fake wall clock and a fake drawing log. The position is the
 * sum of a base, the frames elapsed since the start stamp and the seeks; a start takes the stamp,
 * a tick recomputes the elapsed frames from it, and a stop folds the sum into the base. The tests
 * set the shared playback state directly, make one call and then compare both the state and the
 * logged calls. The fake time must be set before a start or a tick, since both read it.
 */
#include "playback/playback_clock.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/division_rows.h"
#include "support/reader_fixture.h"
#include "support/row_name.h"

namespace {

using Calls = std::vector<std::string>;

class PlaybackClock : public testing::Test {
 protected:
  void SetUp() override { StartFresh(); }

  // The clock started at `hour`:`minute`:`second`.`hundredths` on the fake's date.
  void StartAt(uint16_t hour, uint16_t minute, uint16_t second, uint16_t hundredths) {
    // The time is set before the start that stamps it. The log is cleared afterwards so that a
    // test sees only the calls made after the start.
    fake::SetTimeOfDay(hour, minute, second, hundredths);
    StartPlayback();
    fake::ClearLog();
  }
};

// A fresh clock for each row of a table of `Row`s.
template <typename Row>
class PlaybackClockRow : public PlaybackClock, public testing::WithParamInterface<Row> {};

TEST_F(PlaybackClock, ResetStopsAtZeroAndShowsTheLabel) {
  // The parts of the position, the running flag and the index all start away from their reset
  // values, so a field left untouched would show.
  playback = {.basePosition = 90,
              .elapsedFrames = 40,
              .adjustment = -3,
              .running = true,
              .currentIndex = 12,
              .entryShown = false,
              .frameRate = 25,
              .startStamp = {}};
  ResetPlayback();
  EXPECT_EQ(currentPosition(), 0);
  EXPECT_EQ(playback.elapsedFrames, 0);
  EXPECT_FALSE(playback.running);
  EXPECT_EQ(playback.currentIndex, 0);
  EXPECT_EQ(fake::Calls({"GraphClear", "GraphDrawTextAt"}),
            (Calls{"GraphClear()", LabelDrawing("000:00.00")}));
}

TEST_F(PlaybackClock, RedrawShowsTheSumOfThePositionParts) {
  playback.basePosition = 1000;
  playback.elapsedFrames = 500;
  playback.adjustment = 25;
  RedrawClockFace();
  // 1000 + 500 + 25 is 1525 frames, which at 25 fps is 61 seconds and no frames over.
  EXPECT_EQ(fake::Calls({"GraphClear", "GraphDrawTextAt"}),
            (Calls{"GraphClear()", LabelDrawing("001:01.00")}));
}

TEST_F(PlaybackClock, StartClearsAndStampsDateThenTime) {
  playback.basePosition = 50;
  playback.adjustment = 7;
  playback.currentIndex = 3;
  playback.entryShown = true;
  fake::SetClock({2026, 12, 22}, {13, 14, 15, 16});
  StartPlayback();
  EXPECT_TRUE(playback.running);
  EXPECT_FALSE(playback.entryShown);
  // The whole log is compared, so a start must not draw the time label. The screen is cleared and
  // entryShown dropped together, so the current entry can be drawn anew.
  EXPECT_EQ(fake::Log(), (Calls{"GraphClear()", "ReadLocalDate()", "ReadLocalTime()"}));
  const StartStamp& stamp = playback.startStamp;
  EXPECT_EQ((std::vector<int>{stamp.year, stamp.month, stamp.day, stamp.hour, stamp.minute,
                              stamp.second, stamp.hundredths}),
            (std::vector<int>{2026, 12, 22, 13, 14, 15, 16}));
  // The position, seeks and index survive a start, which is how playback resumes where it stood.
  EXPECT_EQ(playback.basePosition, 50);
  EXPECT_EQ(playback.adjustment, 7);
  EXPECT_EQ(playback.currentIndex, 3);
  EXPECT_EQ(playback.elapsedFrames, 0);
}

struct FoldCase {
  const char* name;
  int32_t base, elapsed, adjustment;
  int32_t folded;
  std::string_view label;
};

// 100 + 25 - 40 gives 85 frames, which is 3 seconds of 25 frames and 10 over, so the label ends in
// the frame count and not in hundredths. 10 + 5 - 60 gives -45, which is stored as 0.
const FoldCase foldCases[] = {
    {"plain", 100, 25, -40, 85, "000:03.10"},
    {"below zero clamps to 0", 0, 0, -40, 0, "000:00.00"},
    {"a fallen-back elapsed under a backward seek", 10, 5, -60, 0, "000:00.00"},
    {"seeks only", 1500, 0, 25, 1525, "001:01.00"},
};

class ClockStop : public PlaybackClockRow<FoldCase> {
 protected:
  void SetUp() override {
    PlaybackClock::SetUp();
    const FoldCase& row = GetParam();
    playback = {.basePosition = row.base,
                .elapsedFrames = row.elapsed,
                .adjustment = row.adjustment,
                .running = true,
                .currentIndex = 4,
                .entryShown = true,
                .frameRate = 25,
                .startStamp = {}};
  }
};

TEST_P(ClockStop, FoldsThePositionAndShowsIt) {
  StopPlayback();
  EXPECT_FALSE(playback.running);
  EXPECT_EQ(playback.basePosition, GetParam().folded);
  EXPECT_EQ(playback.elapsedFrames, 0);
  EXPECT_EQ(playback.adjustment, 0);
  EXPECT_EQ(playback.currentIndex, 4);
  // The stop leaves entryShown alone; it is the next start that clears it.
  EXPECT_TRUE(playback.entryShown);
  // ReadLocalTime is in the filter but not in the expected calls: a stop folds the position of the
  // last tick and does not read the clock again.
  EXPECT_EQ(fake::Calls({"GraphClear", "GraphDrawTextAt", "ReadLocalTime"}),
            (Calls{"GraphClear()", LabelDrawing(GetParam().label)}));
}

INSTANTIATE_TEST_SUITE_P(, ClockStop, testing::ValuesIn(foldCases), RowName());

// At 25 fps the elapsed frames wrap at 360000, which is four hours. A clock set back one hundredth
// gives 4294967295 in unsigned 32-bit arithmetic; divided by 4 that is 1073741823 frames, and the
// remainder by 360000 is 221823.
struct TickCase {
  const char* name;
  int32_t frameRate;
  LocalTime start, now;
  int32_t elapsedFrames;
};

// What only the clock's tick adds to the frame division: the stamps of the time of day.
const TickCase tickCases[] = {
    {"four hours wrap to 0", 25, {8, 0, 0, 0}, {12, 0, 0, 0}, 0},
    {"four hours and a frame", 25, {8, 0, 0, 0}, {12, 0, 0, 4}, 1},
    {"across the hours", 25, {9, 59, 59, 99}, {10, 0, 0, 3}, 1},
    {"clock set back a hundredth", 25, {12, 0, 0, 1}, {12, 0, 0, 0}, 221823},
};

// The frame division's rows of under an hour, as ticks from noon.
std::vector<TickCase> DivisionTicks() {
  std::vector<TickCase> ticks;
  for (const DivisionCase& row : divisionCases) {
    // The ticks stay within the hour from noon, since longer rows would give minutes above 59.
    // 6101 hundredths, for example, become 61 seconds and the time 12:01:01.01.
    if (row.hundredths >= 360000) continue;
    const auto seconds = static_cast<uint16_t>(row.hundredths / 100);
    const LocalTime now{12, static_cast<uint16_t>(seconds / 60),
                        static_cast<uint16_t>(seconds % 60),
                        static_cast<uint16_t>(row.hundredths % 100)};
    ticks.push_back(
        {row.name, row.frameRate, {12, 0, 0, 0}, now, static_cast<int32_t>(row.frames)});
  }
  return ticks;
}

class ClockTick : public PlaybackClockRow<TickCase> {
 protected:
  void SetUp() override {
    const TickCase& row = GetParam();
    // Called in place of the base SetUp because the frame rate comes from the row.
    StartFresh(row.frameRate);
    StartAt(row.start.hour, row.start.minute, row.start.second, row.start.hundredths);
  }
};

TEST_P(ClockTick, CountsFramesFromTheWallClock) {
  const LocalTime& now = GetParam().now;
  fake::SetTimeOfDay(now.hour, now.minute, now.second, now.hundredths);
  EXPECT_EQ(UpdateElapsed(), ClockOutcome::sameDate);
  EXPECT_EQ(playback.elapsedFrames, GetParam().elapsedFrames);
  // A tick reads the date and then the time, once each, and draws nothing.
  EXPECT_EQ(fake::Log(), (Calls{"ReadLocalDate()", "ReadLocalTime()"}));
}

INSTANTIATE_TEST_SUITE_P(, ClockTick, testing::ValuesIn(tickCases), RowName());
// A second instantiation of the same suite needs a prefix of its own to keep the test names apart.
INSTANTIATE_TEST_SUITE_P(Division, ClockTick, testing::ValuesIn(DivisionTicks()), RowName());

TEST_F(PlaybackClock, TickKeepsSeeksAndBaseApart) {
  playback.basePosition = 100;
  playback.adjustment = -30;
  StartAt(12, 0, 0, 0);
  fake::SetTimeOfDay(12, 0, 2, 0);
  UpdateElapsed();
  // Two seconds at 25 fps are 50 frames. The seek enters only the sum, 100 + 50 - 30 = 120.
  EXPECT_EQ(playback.elapsedFrames, 50);
  EXPECT_EQ(currentPosition(), 120);
}

struct DateCase {
  const char* name;
  LocalDate date;
};

// The last two rows keep the day at 22, so comparing days alone would miss them.
const DateCase dateChanges[] = {
    {"next day", {2026, 12, 23}},
    {"another month", {2026, 11, 22}},
    {"another year", {2027, 12, 22}},
};

class DateChange : public PlaybackClockRow<DateCase> {
 protected:
  void SetUp() override {
    PlaybackClock::SetUp();
    fake::SetDate(2026, 12, 22);
    StartAt(23, 59, 59, 0);
    // Set after StartAt, because a start puts the elapsed frames back to 0. The value shows later
    // that the tick left them alone.
    playback.elapsedFrames = 17;
  }
};

TEST_P(DateChange, EndsTheProgramAtOnce) {
  fake::SetClock(GetParam().date, {0, 0, 0, 0});
  EXPECT_EQ(UpdateElapsed(), ClockOutcome::dateChanged);
  EXPECT_EQ(playback.elapsedFrames, 17);
  EXPECT_TRUE(fake::Drawing().empty());
}

INSTANTIATE_TEST_SUITE_P(, DateChange, testing::ValuesIn(dateChanges), RowName());

TEST_F(PlaybackClock, MidnightPassingEndsTheProgram) {
  fake::SetDate(2026, 12, 22);
  StartAt(23, 59, 59, 99);
  fake::AdvanceClock(10);
  EXPECT_EQ(UpdateElapsed(), ClockOutcome::dateChanged);
}

struct ResyncCase {
  const char* name;
  std::vector<TestEntry> entries;
  int32_t position;
  uint16_t index;  // with 7 before the search
};

const std::vector<TestEntry> twoApart = {{100, 200, "a"}, {300, 400, "b"}};

// The first entry in table order that covers the position wins, with both ends counted as inside.
// If none does, the last in table order that has started is taken: at 700 that is index 2,
// although its start frame, 50, is the lowest. If none has started, the index stays.
const ResyncCase resyncCases[] = {
    {"in the gap", twoApart, 250, 0},
    {"on a start", twoApart, 300, 1},
    {"on an end, which is inside", twoApart, 200, 0},
    {"past the last", twoApart, 450, 1},
    {"before every entry keeps the index", twoApart, 50, 7},
    {"overlapping: the first that covers", {{100, 500, "a"}, {200, 300, "b"}}, 250, 0},
    {"out of order: the first that covers",
     {{500, 600, "a"}, {100, 200, "b"}, {150, 160, "c"}},
     155,
     1},
    {"out of order: the last that started",
     {{500, 600, "a"}, {100, 200, "b"}, {50, 60, "c"}},
     700,
     2},
    {"no entries keeps the index", {}, 250, 7},
};

class Resync : public PlaybackClockRow<ResyncCase> {
 protected:
  void SetUp() override {
    PlaybackClock::SetUp();
    // Each call adds its entry behind those already loaded, so the row's order becomes the table's
    // order.
    for (const TestEntry& entry : GetParam().entries) LoadEntries({entry});
    playback.basePosition = GetParam().position;
    playback.currentIndex = 7;
    playback.entryShown = true;
  }
};

TEST_P(Resync, FindsTheEntryForThePosition) {
  ResyncIndex();
  EXPECT_EQ(playback.currentIndex, GetParam().index);
  // Cleared even where the index is kept, so the entry is drawn again when due.
  EXPECT_FALSE(playback.entryShown);
  EXPECT_TRUE(fake::Log().empty());
}

INSTANTIATE_TEST_SUITE_P(, Resync, testing::ValuesIn(resyncCases), RowName());

TEST_F(PlaybackClock, ResyncLooksOnlyAtLoadedSlots) {
  LoadEntries({{300, 400, "a"}});
  // This range covers position 250 and would win if the search went past entryCount. The one
  // loaded entry starts later, so the index must stay at 5.
  subtitleTable.slots[1].startFrame = 0;  // beyond entryCount: never counts
  subtitleTable.slots[1].endFrame = 1000;
  playback.basePosition = 250;
  playback.currentIndex = 5;
  ResyncIndex();
  EXPECT_EQ(playback.currentIndex, 5);
}

}  // namespace
