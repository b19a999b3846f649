#include "app/program_info.h"

#include <array>
#include <charconv>
#include <string_view>

#include "kestrova_version.h"
#include "platform/process.h"
#include "subtitles/subtitle_loader.h"

namespace {

// The usage, around the reader's frame rates.
constexpr std::string_view usageBeforeRates =
    "Usage: kestrova FILE [FPS]\n"
    "\n"
    "Shows the subtitles of FILE in sync beside a film, counted in video frames at FPS frames a\n"
    "second (a whole number from ";
constexpr std::string_view usageAfterRates =
    " when left out). FILE holds one {start}{end}text line\n"
    "a subtitle and its name ends in .sub or .tit.\n"
    "\n"
    "Keys: Enter starts and stops the clock; + and - step one frame, * and / one second, . and ,\n"
    "one minute (while stopped); Esc or closing the window quits.\n"
    "\n"
    "A file that does not open closes the reader at once without a word:\n"
    "  kestrova-prep check FILE       says why\n"
    "  kestrova-prep convert FILE     turns SubRip, WebVTT and loose MicroDVD files into one that\n"
    "                                 opens\n";

void WriteNumber(int32_t value) {
  std::array<char, 12> digits;
  const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  WriteOutput(std::string_view(digits.data(), static_cast<size_t>(end - digits.data())));
}

void WriteUsage() {
  WriteOutput(usageBeforeRates);
  WriteNumber(lowestFrameRate);
  WriteOutput(" to ");
  WriteNumber(highestFrameRate);
  WriteOutput("; ");
  WriteNumber(defaultFrameRate);
  WriteOutput(usageAfterRates);
}

}  // namespace

bool PrintProgramInfo() {
  const std::string_view request = Argument(1);
  if (request == "--help") {
    WriteUsage();
  } else if (request == "--version") {
    WriteOutput("kestrova ");
    WriteOutput(kestrovaVersion);
    WriteOutput("\n");
  } else {
    return false;
  }
  return true;
}
