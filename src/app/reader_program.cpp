#include "app/reader_program.h"

#include "app/command_loop.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/process.h"
#include "playback/playback_clock.h"
#include "presentation/reader_window.h"
#include "subtitles/subtitle_loader.h"

int RunReader(int argc, char** argv) {
  KeepCommandLine(argc, argv);
  GraphStartUp();
  KeyStartUp();
  LoadSubtitles();
  OpenReaderWindow();
  ResetPlayback();
  RunCommandLoop();
  GraphClose();
  return 0;
}
