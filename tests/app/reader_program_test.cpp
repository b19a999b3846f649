#include "app/reader_program.h"

#include <gtest/gtest.h>

#include "playback/reader_fixture.h"

namespace {

using Calls = std::vector<std::string>;

char programName[] = "kestrova";
char fileName[] = "film.sub";
char* arguments[] = {programName, fileName, nullptr};

TEST(ReaderProgram, StartsUpInOrderRunsTheLoopAndCloses) {
  StartFresh(0);
  fake::AddFile("film.sub", "{250}{300}Hello|world\r\n");
  fake::QueueKeys({27});
  EXPECT_EQ(RunReader(2, arguments), 0);
  EXPECT_EQ(fake::Calls({"KeepCommandLine", "GraphStartUp", "KeyStartUp", "FileOpen", "FileClose",
                         "GraphSetWindowSize", "InitGraph", "GraphClear", "GraphDrawTextAt",
                         "PauseMs", "ReadKeyCode", "GraphClose"}),
            (Calls{"KeepCommandLine(2)", "GraphStartUp()", "KeyStartUp()", "FileOpen(film.sub)",
                   "FileClose()", "GraphSetWindowSize(470,70)", "InitGraph(3,13,Kestrova)",
                   "GraphClear()", LabelDrawing("000:00.00"), "PauseMs(2)", "ReadKeyCode(27)",
                   "GraphClose()"}));
  EXPECT_EQ(subtitleTable.entryCount, 1);
  EXPECT_EQ(playback.frameRate, 25);
  EXPECT_EQ(currentPosition(), 0);
  EXPECT_FALSE(playback.running);
  EXPECT_EQ(playback.currentIndex, 0);
  EXPECT_FALSE(playback.entryShown);
  EXPECT_FALSE(fake::WindowOpen());
}

TEST(ReaderProgram, EndsOnTheCloseRequestWithExitCode0) {
  StartFresh(0);
  fake::AddFile("film.sub", "");
  fake::RequestCloseAtPoll(2);
  EXPECT_EQ(RunReader(2, arguments), 0);
  EXPECT_EQ(fake::Calls({"PauseMs"}).size(), 2u);
  EXPECT_EQ(fake::Log().back(), "GraphClose()");
}

TEST(ReaderProgram, AMissingFileEndsItBeforeAnyWindow) {
  StartFresh(0);
  try {
    RunReader(2, arguments);
    ADD_FAILURE() << "the program went on";
  } catch (const fake::ProgramEnded& ended) {
    EXPECT_EQ(ended.exitCode, 0);
  }
  EXPECT_EQ(fake::Calls({"InitGraph", "GraphSetWindowSize"}), Calls{});
}

}  // namespace
