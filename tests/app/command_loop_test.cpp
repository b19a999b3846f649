#include "app/command_loop.h"

#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "support/reader_fixture.h"
#include "support/row_name.h"

namespace {

using Calls = std::vector<std::string>;

// Stands in no tick's way: never due during these tests.
constexpr TestEntry farAhead{1000000, 1000001, "far"};

// The stopped clock at `position`, or the running one with its start stamp at the fake's
// time, so that a tick leaves elapsedFrames at 0.
void PutClockAt(bool running, int32_t position) {
  StartFresh();
  LoadEntries({farAhead});
  playback.basePosition = position;
  playback.entryShown = true;
  if (running) {
    playback.running = true;
    playback.startStamp = {2026, 12, 22, 12, 0, 0, 0};
  }
}

// Runs the loop for `passes` passes: the close request is seen at the end of the last one.
void RunPasses(int passes) {
  fake::RequestCloseDuringPause(passes);
  RunCommandLoop();
}

struct KeyCase {
  const char* name;
  bool running;
  int32_t position;
  std::vector<uint8_t> codes;  // one code or one key pair
  int32_t adjustment;          // afterwards; 0 when the key did nothing
  std::string_view label;      // drawn afterwards; empty when nothing was drawn
};

const KeyCase keyCases[] = {
    {"plus stopped", false, 0, {'+'}, 1, "000:00.01"},
    {"minus stopped at 0 refused", false, 0, {'-'}, 0, ""},
    {"minus stopped at 1", false, 1, {'-'}, -1, "000:00.00"},
    {"star stopped", false, 0, {'*'}, 25, "000:01.00"},
    {"slash stopped below a second refused", false, 24, {'/'}, 0, ""},
    {"slash stopped at a second", false, 25, {'/'}, -25, "000:00.00"},
    {"dot stopped", false, 0, {'.'}, 1500, "001:00.00"},
    {"comma stopped below a minute refused", false, 1499, {','}, 0, ""},
    {"comma stopped at a minute", false, 1500, {','}, -1500, "000:00.00"},
    {"Alt+Z acts as comma", false, 1500, {0, 44}, -1500, "000:00.00"},
    {"Alt+X acts as minus", false, 1, {0, 45}, -1, "000:00.00"},
    {"Alt+C acts as dot", false, 0, {0, 46}, 1500, "001:00.00"},
    {"Alt+V acts as slash", false, 25, {0, 47}, -25, "000:00.00"},
    {"Alt+Z below a minute refused", false, 100, {0, 44}, 0, ""},
    {"F1 does nothing", false, 1500, {0, 59}, 0, ""},
    {"Up arrow does nothing", false, 1500, {0, 72}, 0, ""},
    {"the close pair does nothing", false, 1500, {0, 107}, 0, ""},
    {"a second 0 does nothing", false, 1500, {0, 0}, 0, ""},
    {"Backspace does nothing", false, 1500, {8}, 0, ""},
    {"Tab does nothing", false, 1500, {9}, 0, ""},
    {"a letter does nothing", false, 1500, {'a'}, 0, ""},
    {"a digit does nothing", false, 1500, {'1'}, 0, ""},
    {"space does nothing", false, 1500, {' '}, 0, ""},
    {"code 255 does nothing", false, 1500, {255}, 0, ""},
    {"plus running", true, 0, {'+'}, 1, ""},
    {"minus running at 0 refused", true, 0, {'-'}, 0, ""},
    {"minus running at 1", true, 1, {'-'}, -1, ""},
    {"star running", true, 0, {'*'}, 25, ""},
    {"slash running below a second refused", true, 24, {'/'}, 0, ""},
    {"slash running at a second", true, 25, {'/'}, -25, ""},
    {"dot running does nothing", true, 0, {'.'}, 0, ""},
    {"comma running does nothing", true, 1500, {','}, 0, ""},
    {"Alt+Z running does nothing", true, 1500, {0, 44}, 0, ""},
    {"Alt+X running at 1", true, 1, {0, 45}, -1, ""},
};

class KeyDispatch : public testing::TestWithParam<KeyCase> {
 protected:
  void SetUp() override {
    PutClockAt(GetParam().running, GetParam().position);
    for (uint8_t code : GetParam().codes) fake::QueueKeys({code});
  }
};

TEST_P(KeyDispatch, ActsByItsGuardInEitherState) {
  const KeyCase& row = GetParam();
  RunPasses(1);
  EXPECT_EQ(playback.adjustment, row.adjustment);
  EXPECT_EQ(playback.running, row.running);
  EXPECT_EQ(fake::PendingKeys(), 0u);
  // An accepted seek while stopped clears, draws the new label and re-finds the entry.
  const bool redrawn = !row.label.empty();
  EXPECT_EQ(fake::Calls({"GraphClear", "GraphDrawTextAt"}),
            (redrawn ? Calls{"GraphClear()", LabelDrawing(row.label)} : Calls{}));
  EXPECT_EQ(playback.entryShown, !redrawn);
}

INSTANTIATE_TEST_SUITE_P(, KeyDispatch, testing::ValuesIn(keyCases), RowName());

TEST(KeyCommands, RunningGuardsUseThePositionThisPassesTickLeft) {
  PutClockAt(true, 0);
  fake::SetTimeOfDay(12, 0, 1, 0);  // one second since the start: 25 frames at this tick
  fake::QueueKeys({'/'});
  RunPasses(1);
  EXPECT_EQ(playback.elapsedFrames, 25);
  EXPECT_EQ(playback.adjustment, -25);
}

// A key that ends the running wait acts on the position of its own moment: the loop ticks
// afresh, pauses and only then takes it, however long the wait had lasted.
struct KeyAfterWaitCase {
  const char* name;
  uint32_t heldMs;  // how long the wait lasted before the key came
  uint8_t code;
  bool running;            // afterwards
  int32_t position;        // afterwards, at the tick that took the key
  std::string_view label;  // drawn by the key; empty when it draws nothing
};

const KeyAfterWaitCase keyAfterWaitCases[] = {
    {"Enter stops at the moment of the key", 700, enterKey, false, 17, "000:00.17"},
    {"minus at the edge of its guard", 40, '-', true, 0, ""},
    {"star while running", 500, '*', true, 37, ""},
    {"Enter in the last hundredth before a due frame", 990, enterKey, false, 24, "000:00.24"},
};

class KeyAfterWait : public testing::TestWithParam<KeyAfterWaitCase> {
 protected:
  void SetUp() override {
    PutClockAt(true, 0);
    subtitleTable = SubtitleTable{};
    LoadEntries({{25, 1000, "due at a second"}});
    playback.entryShown = false;
    fake::OnPause([](int pause) {
      if (pause != 1) return;
      fake::AdvanceClock(GetParam().heldMs);
      fake::QueueKeys({GetParam().code});
    });
  }
};

TEST_P(KeyAfterWait, TakesTheKeyAfterAFreshTick) {
  const KeyAfterWaitCase& row = GetParam();
  RunPasses(2);
  EXPECT_EQ(fake::Calls({"ReadLocalTime", "PauseMs", "WaitForKeyOrCloseUntil", "ReadKeyCode"}),
            (Calls{"ReadLocalTime()", "WaitForKeyOrCloseUntil(12:00:01.00)", "ReadLocalTime()",
                   "PauseMs(2)", "ReadKeyCode(" + std::to_string(row.code) + ")"}));
  EXPECT_EQ(playback.running, row.running);
  EXPECT_EQ(currentPosition(), row.position);
  const Calls drawn = fake::Calls({"GraphDrawTextAt"});
  EXPECT_EQ(drawn, (row.label.empty() ? Calls{} : Calls{LabelDrawing(row.label)}));
}

INSTANTIATE_TEST_SUITE_P(, KeyAfterWait, testing::ValuesIn(keyAfterWaitCases), RowName());

TEST(KeyCommands, SeekWhileStoppedReFindsTheEntry) {
  PutClockAt(false, 0);
  LoadEntries({{1500, 1600, "one minute in"}});
  fake::QueueKeys({'.'});
  RunPasses(1);
  EXPECT_EQ(playback.currentIndex, 1);
  EXPECT_FALSE(playback.entryShown);
}

TEST(KeyCommands, EnterStartsWithNothingMoreFromTheLoop) {
  PutClockAt(false, 40);
  fake::QueueKeys({13});
  RunPasses(1);
  EXPECT_TRUE(playback.running);
  EXPECT_EQ(fake::Calls({"GraphClear", "GraphDrawTextAt"}), Calls{"GraphClear()"});
}

TEST(KeyCommands, EnterStopsWithNothingMoreFromTheLoop) {
  PutClockAt(true, 40);
  fake::QueueKeys({13});
  RunPasses(1);
  EXPECT_FALSE(playback.running);
  EXPECT_EQ(fake::Calls({"GraphClear", "GraphDrawTextAt"}),
            (Calls{"GraphClear()", LabelDrawing("000:01.15")}));
  EXPECT_TRUE(playback.entryShown);  // not re-found after the stop
}

TEST(KeyCommands, HoldingAKeyRepeatsItsCommandOncePerCode) {
  PutClockAt(false, 0);
  fake::QueueKeys({'+', '+', '+'});
  RunPasses(3);
  EXPECT_EQ(
      fake::Calls({"GraphDrawTextAt"}),
      (Calls{LabelDrawing("000:00.01"), LabelDrawing("000:00.02"), LabelDrawing("000:00.03")}));
}

TEST(CommandLoop, TicksPausesThenTakesOneCode) {
  PutClockAt(true, 0);
  fake::QueueKeys({'+', '+'});
  RunPasses(1);
  EXPECT_EQ(fake::Log(),
            (Calls{"ReadLocalDate()", "ReadLocalTime()", "PauseMs(2)", "ReadKeyCode(43)"}));
  EXPECT_EQ(fake::PendingKeys(), 1u);
  EXPECT_EQ(playback.adjustment, 1);
}

TEST(CommandLoop, TakesAKeyPairWhole) {
  PutClockAt(false, 1500);
  fake::QueueKeys({0, 44, '+'});
  RunPasses(1);
  EXPECT_EQ(fake::Calls({"ReadKeyCode"}), (Calls{"ReadKeyCode(0)", "ReadKeyCode(44)"}));
  EXPECT_EQ(fake::PendingKeys(), 1u);
}

// The entry on screen ends far ahead: each pass ticks, then sleeps for the longest wait.
TEST(CommandLoop, RunningTicksThenWaitsForTheNextChange) {
  PutClockAt(true, 0);
  RunPasses(3);
  EXPECT_EQ(
      fake::Calls({"PauseMs", "ReadLocalTime", "WaitForKeyOrClose", "WaitForKeyOrCloseUntil"}),
      (Calls{"ReadLocalTime()", "WaitForKeyOrCloseUntil(12:00:01.00)", "ReadLocalTime()",
             "WaitForKeyOrCloseUntil(12:00:01.00)", "ReadLocalTime()",
             "WaitForKeyOrCloseUntil(12:00:01.00)"}));
}

// A tick due at once, or a queued code, takes the normal pause instead of the wait.
TEST(CommandLoop, RunningPausesWhenTheNextTickActsOrACodeWaits) {
  PutClockAt(true, 0);
  subtitleTable = SubtitleTable{};
  LoadEntries({{0, 0, "now"}, farAhead});
  playback.entryShown = false;
  fake::QueueKeys({'a', 'a'});
  RunPasses(4);
  EXPECT_EQ(fake::Calls({"PauseMs", "WaitForKeyOrCloseUntil", "GraphClear", "GraphDrawTextAt"}),
            (Calls{LineDrawing(10, "now"), "PauseMs(2)", "GraphClear()", "PauseMs(2)",
                   "WaitForKeyOrCloseUntil(12:00:01.00)", "WaitForKeyOrCloseUntil(12:00:01.00)"}));
}

// After a retire the next tick draws, after a draw whose range has passed the next one retires:
// each on a pass of its own, as the walk over the empty slots at the end shows.
TEST(CommandLoop, WalksTheEmptySlotsTwoPausedPassesEachAndStops) {
  StartFresh();
  fake::SetPauseAdvancesClock(true);
  fake::QueueKeys({13});
  RunPasses(1 + 2 * subtitleSlotCount);
  EXPECT_FALSE(playback.running);
  EXPECT_EQ(playback.currentIndex, subtitleSlotCount);
  EXPECT_EQ(fake::Calls({"PauseMs"}).size(), 2u * subtitleSlotCount);
  EXPECT_EQ(fake::Calls({"WaitForKeyOrCloseUntil"}), Calls{});
}

// At 25 frames a second frame 250 is due at 12:00:10.00 and frame 300 at 12:00:12.00: the waits
// go a second at a time and end on those hundredths, where the ticks draw and retire.
TEST(CommandLoop, WaitsUntilTheHundredthsAtWhichTheEntryIsDrawnAndRetired) {
  StartFresh();
  LoadEntries({{250, 300, "Hello|world"}});
  fake::SetPauseAdvancesClock(true);
  fake::QueueKeys({13});
  RunPasses(1 + 13);
  Calls expected = {"GraphClear()"};
  for (int second = 1; second <= 10; ++second) {
    expected.push_back("WaitForKeyOrCloseUntil(12:00:" + std::string(second < 10 ? "0" : "") +
                       std::to_string(second) + ".00)");
  }
  expected.insert(expected.end(), {LineDrawing(10, "Hello"), LineDrawing(32, "world"),
                                   "WaitForKeyOrCloseUntil(12:00:11.00)",
                                   "WaitForKeyOrCloseUntil(12:00:12.00)", "GraphClear()"});
  EXPECT_EQ(fake::Calls({"WaitForKeyOrCloseUntil", "GraphClear", "GraphDrawTextAt"}), expected);
}

// Stopped, nothing changes without a key or a close request: the loop waits for one.
TEST(CommandLoop, StoppedWaitsForAKeyOrTheCloseWithoutTicking) {
  PutClockAt(false, 0);
  fake::QueueKeys({'a', 'b'});
  RunPasses(3);
  EXPECT_EQ(fake::Calls({"PauseMs", "ReadLocalTime", "WaitForKeyOrClose", "ReadKeyCode"}),
            (Calls{"WaitForKeyOrClose()", "ReadKeyCode(97)", "WaitForKeyOrClose()",
                   "ReadKeyCode(98)", "WaitForKeyOrClose()"}));
}

TEST(CommandLoop, ADateChangeSeenByATickEndsItWithNothingDrawn) {
  PutClockAt(true, 0);
  fake::QueueKeys({'+'});
  fake::SetDate(2026, 12, 23);
  RunCommandLoop();
  EXPECT_EQ(fake::Log(), (Calls{"ReadLocalDate()", "ReadLocalTime()"}));
  EXPECT_EQ(fake::PendingKeys(), 1u);
}

// The parameter says whether the clock runs when Esc comes.
class Esc : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    PutClockAt(GetParam(), 30);
    playback.adjustment = 5;
  }
};

TEST_P(Esc, LeavesAtOnceWithoutStoppingTheClock) {
  fake::QueueKeys({27, '+'});
  RunCommandLoop();
  EXPECT_EQ(playback.running, GetParam());
  EXPECT_EQ(playback.adjustment, 5);
  EXPECT_EQ(fake::Drawing(), Calls{});
  EXPECT_EQ(fake::PendingKeys(), 1u);
}

INSTANTIATE_TEST_SUITE_P(, Esc, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
  return info.param ? "running" : "stopped";
});

TEST(CommandLoop, TheCloseRequestEndsItAtTheEndOfAPass) {
  PutClockAt(true, 0);
  fake::QueueKeys({0, 107, 0, 107});
  fake::RequestCloseDuringPause(1);
  RunCommandLoop();
  EXPECT_EQ(fake::Calls({"PauseMs"}).size(), 1u);
  EXPECT_TRUE(playback.running);
  EXPECT_EQ(fake::Drawing(), Calls{});
}

// The road of one subtitle at 25 fps, on a clock that the pauses move on.
TEST(CommandLoop, DrawsASubtitleWhenDueAndClearsItAtItsEnd) {
  StartFresh();
  LoadEntries({{250, 300, "Hello|world"}});
  // The clock, in hundredths after 12:00:00.00, that the ticks read after the first at 0.
  const uint32_t tickTimes[] = {996, 1000, 1004, 1196, 1200, 1204};
  // Enter is read on the first pass, at 12:00:00.00; the pauses after it move the clock on.
  fake::OnPause([&](int pause) {
    if (pause >= 2 && pause - 2 < static_cast<int>(std::size(tickTimes))) {
      const uint32_t t = tickTimes[pause - 2];
      fake::SetTimeOfDay(12, 0, static_cast<uint16_t>(t / 100), static_cast<uint16_t>(t % 100));
    }
  });
  fake::QueueKeys({13});
  RunPasses(2 + static_cast<int>(std::size(tickTimes)));
  EXPECT_EQ(fake::Calls({"GraphClear", "GraphDrawTextAt"}),
            (Calls{"GraphClear()", LineDrawing(10, "Hello"), LineDrawing(32, "world"),
                   "GraphClear()", LineDrawing(10, "")}));
  EXPECT_EQ(playback.currentIndex, 1);
}

TEST(CommandLoop, AForwardSeekWhileRunningShowsEachSkippedEntryForOneTick) {
  PutClockAt(true, 0);
  subtitleTable = SubtitleTable{};
  LoadEntries({{0, 5, "A"}, {6, 10, "B"}, {11, 15, "C"}, farAhead});
  playback.entryShown = false;
  fake::QueueKeys({'*'});
  RunPasses(7);
  EXPECT_EQ(fake::Calls({"GraphClear", "GraphDrawTextAt"}),
            (Calls{LineDrawing(10, "A"), "GraphClear()", LineDrawing(10, "B"), "GraphClear()",
                   LineDrawing(10, "C"), "GraphClear()"}));
  EXPECT_EQ(playback.currentIndex, 3);
}

}  // namespace
