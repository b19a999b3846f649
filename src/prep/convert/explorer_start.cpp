#include "prep/convert/explorer_start.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "platform/common/terminal_text.h"
#include "platform/own_console.h"
#include "prep/common/findings.h"
#include "prep/convert/convert_command.h"
#include "prep/read/file_path.h"
#include "subtitles/subtitle_loader.h"

namespace {

void WaitForKey(std::string_view prompt) {
  std::cerr << prompt << std::flush;
  WaitForEnter();
}

}  // namespace

bool IsDroppedFile(std::string_view argument) {
  std::error_code error;
  return !argument.starts_with('-') && std::filesystem::is_regular_file(PathOf(argument), error);
}

int ConvertDropped(std::string_view file) {
  ConvertRequest request;
  request.input = file;
  request.output = DefaultOutputName(file);
  request.timing.readerRate = defaultFrameRate;
  const int code = RunConvert(request, std::cerr);
  if (!ConsoleIsOwn()) return code;
  if (code != 0) return WaitForKey("\nPress any key to close.\n"), code;
  std::cerr << "\nPress Enter to open " << Escaped(request.output)
            << " in the reader, any other key to close.\n"
            << std::flush;
  if (!WaitForEnter()) return code;
  std::string reason;
  if (StartReader(request.output, reason)) return code;
  std::cerr << "kestrova-prep: " << Phrase({FindingKind::readerNotStarted, {reason}}) << "\n";
  WaitForKey("Press any key to close.\n");
  return 1;
}

bool ShowHowTo() {
  if (!ConsoleIsOwn()) return false;
  std::cout << "kestrova-prep makes subtitle files that the Kestrova reader opens.\n\n"
               "Drop a SubRip (.srt), WebVTT (.vtt) or MicroDVD (.sub) file on\n"
               "kestrova-prep.exe: it writes the converted file beside it, for "
            << defaultFrameRate
            << " frames a\n"
               "second, and offers to open it in the reader. From a command prompt,\n"
               "kestrova-prep.exe --help lists its commands and options.\n\n"
            << std::flush;
  WaitForKey("Press any key to close.\n");
  return true;
}
