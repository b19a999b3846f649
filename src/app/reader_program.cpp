/*
 * Runs the program's stages in a fixed order and stops at the first that settles the outcome. An
 * information request returns before graphics start up, and a refused file before a window opens,
 * both with exit code 0.
 */
#include "app/reader_program.h"

#include "app/command_loop.h"
#include "app/program_info.h"
#include "platform/graph.h"
#include "platform/process.h"
#include "playback/playback_clock.h"
#include "playback/playback_state.h"
#include "presentation/reader_window.h"
#include "subtitles/subtitle_loader.h"

namespace {

// Without a window no key and no close request could ever come.
constexpr int noWindowExitCode = 1;

}  // namespace

int RunReader(int argc, char** argv) {
  KeepCommandLine(argc, argv);
  if (PrintProgramInfo()) return 0;
  GraphStartUp();
  if (LoadSubtitles() == LoadOutcome::refused) return 0;
  playback.frameRate = FrameRateOf(ShortArgument(2));
  if (!OpenReaderWindow()) return noWindowExitCode;
  ResetPlayback();
  RunCommandLoop();
  GraphClose();
  return 0;
}
