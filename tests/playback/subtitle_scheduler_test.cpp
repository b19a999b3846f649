/*
 * Checks what one scheduling tick draws and how it moves through the subtitle table. An entry is
 * drawn on the first tick at or past its start frame, stays until its end frame, and is then
 * cleared as the index moves on; drawing and clearing take separate ticks. entryShown remembers
 * which half comes next. Retiring the last slot stops playback. The tests set the position, call
 * ShowDueSubtitle and compare the logged drawing calls.
 */
#include "playback/subtitle_scheduler.h"

#include <gtest/gtest.h>

#include "playback/playback_clock.h"
#include "support/reader_fixture.h"
#include "support/row_name.h"

namespace {

using Calls = std::vector<std::string>;

class Scheduler : public testing::Test {
 protected:
  void SetUp() override {
    StartFresh();
    playback.running = true;
  }

  // One tick's scheduling at position `p`, returning what it drew.
  Calls TickAt(int32_t p) {
    // The base alone sets the position, since the other two parts are 0 here. Clearing the log
    // limits the result to this tick.
    playback.basePosition = p;
    fake::ClearLog();
    ShowDueSubtitle();
    return fake::Calls({"GraphClear", "GraphDrawTextAt"});
  }
};

struct SplitCase {
  const char* name;
  std::string text;
  Calls lines;
};

const std::string letters55 = std::string(55, 'a');

// A line holds at most 55 characters, and each side of the bar is cut separately. With the bar at
// character 60 the first line loses "bcde", yet the second still starts right after the bar.
const SplitCase splitCases[] = {
    {"two lines", "Hello|world", {LineDrawing(10, "Hello"), LineDrawing(32, "world")}},
    {"nothing after the bar", "Hello|", {LineDrawing(10, "Hello")}},
    {"a leading bar is text", "|Hello", {LineDrawing(10, "|Hello")}},
    {"only the first bar splits", "a|b|c", {LineDrawing(10, "a"), LineDrawing(32, "b|c")}},
    {"empty text draws an empty line", "", {LineDrawing(10, "")}},
    {"one line cut to 55", letters55 + "bcdef", {LineDrawing(10, letters55)}},
    {"bar at 56", letters55 + "|two", {LineDrawing(10, letters55), LineDrawing(32, "two")}},
    {"bar at 60", letters55 + "bcde|two", {LineDrawing(10, letters55), LineDrawing(32, "two")}},
    {"line two cut to 55",
     "one|" + letters55 + "z",
     {LineDrawing(10, "one"), LineDrawing(32, letters55)}},
    {"a bar at the very end of a long text", letters55 + "|", {LineDrawing(10, letters55)}},
};

class DrawnLines : public Scheduler, public testing::WithParamInterface<SplitCase> {
 protected:
  void SetUp() override {
    // The base SetUp comes first because it resets the state that the entry is then loaded into.
    Scheduler::SetUp();
    LoadEntries({{0, 10, GetParam().text}});
  }
};

TEST_P(DrawnLines, SplitsTheTextAtTheFirstBarIntoCutLines) {
  EXPECT_EQ(TickAt(0), GetParam().lines);
  EXPECT_TRUE(playback.entryShown);
}

INSTANTIATE_TEST_SUITE_P(, DrawnLines, testing::ValuesIn(splitCases), RowName());

TEST_F(Scheduler, DrawsOnceWhenDueAndRetiresAtTheEndFrame) {
  LoadEntries({{250, 300, "Hello|world"}});
  EXPECT_EQ(TickAt(249), Calls{});
  EXPECT_EQ(TickAt(250), (Calls{LineDrawing(10, "Hello"), LineDrawing(32, "world")}));
  EXPECT_EQ(TickAt(251), Calls{});
  EXPECT_EQ(TickAt(299), Calls{});
  EXPECT_EQ(TickAt(300), Calls{"GraphClear()"});
  EXPECT_EQ(playback.currentIndex, 1);
  EXPECT_FALSE(playback.entryShown);
  EXPECT_TRUE(playback.running);
}

TEST_F(Scheduler, NeverDrawsAndRetiresInOneTick) {
  // Both ranges lie before position 400, yet each entry still gets one tick on screen.
  LoadEntries({{250, 250, "brief"}, {100, 200, "passed"}});
  EXPECT_EQ(TickAt(400), Calls{LineDrawing(10, "brief")});
  EXPECT_EQ(TickAt(400), Calls{"GraphClear()"});
  EXPECT_EQ(TickAt(400), Calls{LineDrawing(10, "passed")});
  EXPECT_EQ(TickAt(400), Calls{"GraphClear()"});
}

TEST_F(Scheduler, ShowsOverlappingEntriesOneAfterTheOther) {
  LoadEntries({{100, 500, "long"}, {200, 300, "inside"}});
  EXPECT_EQ(TickAt(250), Calls{LineDrawing(10, "long")});
  EXPECT_EQ(TickAt(260), Calls{});
  EXPECT_EQ(TickAt(500), Calls{"GraphClear()"});
  // The second entry ended at 300 but had to wait for the first to retire, so it is shown late and
  // not skipped.
  EXPECT_EQ(TickAt(501), Calls{LineDrawing(10, "inside")});
  EXPECT_EQ(TickAt(502), Calls{"GraphClear()"});
}

TEST_F(Scheduler, KeepsADrawnEntryWhenThePositionFallsBack) {
  LoadEntries({{250, 300, "kept"}});
  TickAt(260);
  // Once drawn, an entry waits only for its end frame; falling back before its start neither
  // clears nor redraws it.
  EXPECT_EQ(TickAt(100), Calls{});
  EXPECT_TRUE(playback.entryShown);
  EXPECT_EQ(TickAt(300), Calls{"GraphClear()"});
}

TEST_F(Scheduler, WalksTheEmptySlotsAndStopsByItselfAtTheEnd) {
  LoadEntries({{0, 10, "last"}});
  playback.basePosition = 20;
  int ticks = 0;
  // The tick limit ends the loop if playback fails to stop by itself. Empty slots have start and
  // end frame 0, so at position 20 each is due at once.
  while (playback.running && ticks < 100000) {
    ShowDueSubtitle();
    ++ticks;
  }
  EXPECT_EQ(ticks, 2 * 8191);  // each slot drawn on one tick and retired on the next
  EXPECT_EQ(playback.currentIndex, 8191);
  EXPECT_EQ(playback.basePosition, 20);
  // The first clear retires the last slot; the second, with the label, comes from the stop.
  const Calls last = {"GraphClear()", "GraphClear()", LabelDrawing("000:00.20")};
  const Calls drawn = fake::Calls({"GraphClear", "GraphDrawTextAt"});
  ASSERT_GE(drawn.size(), 3u);
  EXPECT_EQ(Calls(drawn.end() - 3, drawn.end()), last);
  // Every slot draws one line, an empty one for an empty slot, and the stop adds the label.
  EXPECT_EQ(fake::Calls({"GraphDrawTextAt"}).size(), 8191u + 1);
}

TEST_F(Scheduler, WaitsOnEmptySlotsWhileThePositionIsNegative) {
  EXPECT_EQ(TickAt(-1), Calls{});
  EXPECT_EQ(TickAt(0), Calls{LineDrawing(10, "")});
}

TEST_F(Scheduler, StopsAsTheLastSlotOfAFullTableIsRetired) {
  subtitleTable.entryCount = 8191;
  // 8190 is the last slot. It is marked as shown and its end frame is 0, so this single tick
  // retires it.
  playback.currentIndex = 8190;
  playback.entryShown = true;
  EXPECT_EQ(TickAt(0), (Calls{"GraphClear()", "GraphClear()", LabelDrawing("000:00.00")}));
  EXPECT_FALSE(playback.running);
  EXPECT_EQ(playback.currentIndex, 8191);
}

TEST_F(Scheduler, DoesNothingOnceTheTableIsUsedUp) {
  playback.currentIndex = 8191;
  // A restart keeps the index past the table, so the ticks below run with the clock going but no
  // slot to look at. They must neither draw nor stop it again.
  StopPlayback();
  StartPlayback();
  for (int tick = 0; tick < 3; ++tick) {
    fake::ClearLog();
    ShowDueSubtitle();
    EXPECT_TRUE(fake::Log().empty()) << "tick " << tick;
  }
  EXPECT_EQ(playback.currentIndex, 8191);
  EXPECT_TRUE(playback.running);
}

TEST_F(Scheduler, RedrawsTheEntryOnScreenAtAStopAfterTheStart) {
  LoadEntries({{250, 300, "again"}});
  TickAt(260);
  // The stop keeps entryShown set and the start clears it, so the same entry counts as not yet
  // drawn.
  StopPlayback();
  StartPlayback();
  EXPECT_EQ(TickAt(260), Calls{LineDrawing(10, "again")});
}

}  // namespace
