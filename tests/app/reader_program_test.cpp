#include "app/reader_program.h"

#include <gtest/gtest.h>

#include "playback/reader_fixture.h"

namespace {

using Calls = std::vector<std::string>;

char programName[] = "kestrova";
char fileName[] = "film.sub";
char* arguments[] = {programName, fileName, nullptr};

// Everything as at program start, the frame rate not yet taken from the command line.
class ReaderProgram : public testing::Test {
 protected:
  void SetUp() override { StartFresh(0); }
};

TEST_F(ReaderProgram, StartsUpInOrderRunsTheLoopAndCloses) {
  fake::AddFile("film.sub", "{250}{300}Hello|world\r\n");
  fake::QueueKeys({27});
  EXPECT_EQ(RunReader(2, arguments), 0);
  EXPECT_EQ(
      fake::Calls({"KeepCommandLine", "GraphStartUp", "FileOpen", "FileClose", "GraphSetWindowSize",
                   "InitGraph", "GraphClear", "GraphDrawTextAt", "WaitForKeyOrClose", "ReadKeyCode",
                   "GraphClose"}),
      (Calls{"KeepCommandLine(2)", "GraphStartUp()", "FileOpen(film.sub)", "FileClose()",
             "GraphSetWindowSize(470,70)", "InitGraph(3,13,Kestrova)", "GraphClear()",
             LabelDrawing("000:00.00"), "WaitForKeyOrClose()", "ReadKeyCode(27)", "GraphClose()"}));
  EXPECT_EQ(subtitleTable.entryCount, 1);
  EXPECT_EQ(playback.frameRate, 25);
  EXPECT_EQ(currentPosition(), 0);
  EXPECT_FALSE(playback.running);
  EXPECT_EQ(playback.currentIndex, 0);
  EXPECT_FALSE(playback.entryShown);
  EXPECT_FALSE(fake::WindowOpen());
}

TEST_F(ReaderProgram, EndsOnTheCloseRequestWithExitCode0) {
  fake::AddFile("film.sub", "");
  fake::QueueKeys({'+'});
  fake::RequestCloseDuringPause(2);
  EXPECT_EQ(RunReader(2, arguments), 0);
  EXPECT_EQ(fake::Calls({"WaitForKeyOrClose"}).size(), 2u);
  EXPECT_EQ(fake::Log().back(), "GraphClose()");
}

TEST_F(ReaderProgram, AMissingFileEndsItWithExitCode0BeforeAnyWindow) {
  EXPECT_EQ(RunReader(2, arguments), 0);
  EXPECT_EQ(fake::Calls({"InitGraph", "GraphSetWindowSize"}), Calls{});
}

TEST_F(ReaderProgram, TakesTheFrameRateAfterLoading) {
  fake::AddFile("film.sub", "");
  char rate[] = "30";
  char* withRate[] = {programName, fileName, rate, nullptr};
  fake::QueueKeys({27});
  EXPECT_EQ(RunReader(3, withRate), 0);
  EXPECT_EQ(playback.frameRate, 30);
}

TEST_F(ReaderProgram, EndsWithExitCode1WhenNoWindowOpens) {
  fake::AddFile("film.sub", "");
  fake::SetWindowOpens(false);
  EXPECT_EQ(RunReader(2, arguments), 1);
  EXPECT_EQ(fake::Calls({"GraphClear", "WaitForKeyOrClose", "PauseMs"}), Calls{});
}

TEST_F(ReaderProgram, ADateChangeWhileRunningEndsItWithExitCode0) {
  fake::AddFile("film.sub", "");
  fake::QueueKeys({13});
  fake::OnPause([](int pause) {
    if (pause == 2) fake::SetDate(2026, 12, 23);  // after the first tick
  });
  EXPECT_EQ(RunReader(2, arguments), 0);
  EXPECT_TRUE(playback.running);
  EXPECT_EQ(fake::Log().back(), "GraphClose()");
}

}  // namespace
