#include "app/reader_program.h"

#include <gtest/gtest.h>

#include "support/reader_fixture.h"

namespace {

using Calls = std::vector<std::string>;

char programName[] = "kestrova";
char fileName[] = "film.sub";
// Laid out like the argv of main: writable strings and a closing null pointer that the count
// leaves out, hence RunReader(2, ...) for three elements.
char* arguments[] = {programName, fileName, nullptr};

TEST(ReaderProgram, StartsUpInOrderRunsTheLoopAndCloses) {
  StartFresh(0);
  fake::AddFile("film.sub", "{250}{300}Hello|world\r\n");
  fake::QueueKeys({27});
  EXPECT_EQ(RunReader(2, arguments), 0);
  EXPECT_EQ(
      fake::Calls({"KeepCommandLine", "GraphStartUp", "FileOpen", "FileClose", "GraphSetWindowSize",
                   "InitGraph", "GraphClear", "GraphDrawTextAt", "WaitForKeyOrClose", "ReadKeyCode",
                   "GraphClose"}),
      (Calls{"KeepCommandLine(2)", "GraphStartUp()", "FileOpen(film.sub)", "FileClose()",
             "GraphSetWindowSize(470,70)", "InitGraph(Kestrova)", "GraphClear()",
             LabelDrawing("000:00.00"), "WaitForKeyOrClose()", "ReadKeyCode(27)", "GraphClose()"}));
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
  fake::QueueKeys({'+'});
  // No Esc is queued: the "+" ends one wait and the close request the other, which makes the two
  // waits counted below.
  fake::RequestCloseDuringPause(2);
  EXPECT_EQ(RunReader(2, arguments), 0);
  EXPECT_EQ(fake::Calls({"WaitForKeyOrClose"}).size(), 2u);
  EXPECT_EQ(fake::Log().back(), "GraphClose()");
}

TEST(ReaderProgram, AMissingFileEndsItWithExitCode0BeforeAnyWindow) {
  StartFresh(0);
  EXPECT_EQ(RunReader(2, arguments), 0);
  EXPECT_EQ(fake::Calls({"InitGraph", "GraphSetWindowSize"}), Calls{});
}

TEST(ReaderProgram, TakesTheFrameRateAfterLoading) {
  StartFresh(0);
  fake::AddFile("film.sub", "");
  char rate[] = "30";
  // The first test leaves 25 when no rate is given, so a 30 after the run can come only from this
  // third argument.
  char* withRate[] = {programName, fileName, rate, nullptr};
  fake::QueueKeys({27});
  EXPECT_EQ(RunReader(3, withRate), 0);
  EXPECT_EQ(playback.frameRate, 30);
}

TEST(ReaderProgram, EndsWithExitCode1WhenNoWindowOpens) {
  StartFresh(0);
  fake::AddFile("film.sub", "");
  fake::SetWindowOpens(false);
  EXPECT_EQ(RunReader(2, arguments), 1);
  EXPECT_EQ(fake::Calls({"GraphClear", "WaitForKeyOrClose", "PauseMs"}), Calls{});
}

TEST(ReaderProgram, ADateChangeWhileRunningEndsItWithExitCode0) {
  StartFresh(0);
  fake::AddFile("film.sub", "");
  fake::QueueKeys({13});
  // With no Esc queued, the date change is what ends the loop. It waits for the second pause so
  // that playback has already ticked on the old date.
  fake::OnPause([](int pause) {
    if (pause == 2) fake::SetDate(2026, 12, 23);  // after the first tick
  });
  EXPECT_EQ(RunReader(2, arguments), 0);
  // The loop ends without stopping playback first, so the flag is still set.
  EXPECT_TRUE(playback.running);
  EXPECT_EQ(fake::Log().back(), "GraphClose()");
}

struct InfoCase {
  const char* argument;
  const char* printedStart;
};

class ProgramInfo : public testing::TestWithParam<InfoCase> {};

TEST_P(ProgramInfo, PrintsAndEndsWithExitCode0WithoutLoadingOrAWindow) {
  StartFresh(0);
  // A copy, because argv needs writable characters and the parameter is a constant string.
  std::string argument = GetParam().argument;
  char* info[] = {programName, argument.data(), nullptr};
  testing::internal::CaptureStdout();
  EXPECT_EQ(RunReader(2, info), 0);
  EXPECT_TRUE(testing::internal::GetCapturedStdout().starts_with(GetParam().printedStart));
  EXPECT_EQ(fake::Calls({"GraphStartUp", "FileOpen", "InitGraph"}), Calls{});
}

INSTANTIATE_TEST_SUITE_P(HelpAndVersion, ProgramInfo,
                         testing::Values(InfoCase{"--help", "Usage: kestrova FILE [FPS]"},
                                         InfoCase{"--version", "kestrova 1."}),
                         [](const testing::TestParamInfo<InfoCase>& info) {
                           // Skips the two dashes, which a test name may not contain: "--help"
                           // becomes "help".
                           return std::string(info.param.argument + 2);
                         });

TEST(ReaderProgram, TakesOtherArgumentsAsFileNamesAsAlways) {
  StartFresh(0);
  // Only the exact word asks for help. This one goes on to start-up as a file name, and as no such
  // file was added, the run ends with 0 and prints nothing.
  char help[] = "--help=x";
  char* notInfo[] = {programName, help, nullptr};
  testing::internal::CaptureStdout();
  EXPECT_EQ(RunReader(2, notInfo), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(fake::Calls({"GraphStartUp"}), Calls{"GraphStartUp()"});
}

}  // namespace
