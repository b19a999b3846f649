/*
 * Answers the two information options by writing fixed text to the output, and tells the caller
 * whether it did. The argument is compared whole, so "--help" matches while "--helpme" does not.
 * RunReader keeps the command line before it calls this.
 */
#include "app/program_info.h"

#include <string_view>

#include "kestrova_version.h"
#include "platform/process.h"

namespace {

constexpr char usage[] =
    "Usage: kestrova FILE [FPS]\n"
    "\n"
    "Shows the subtitles of FILE in sync beside a film, counted in video frames at FPS frames a\n"
    "second (a whole number from 1 to 30; 25 when left out). FILE holds one {start}{end}text line\n"
    "a subtitle and its name ends in .sub or .tit.\n"
    "\n"
    "Keys: Enter starts and stops the clock; + and - step one frame, * and / one second, . and ,\n"
    "one minute (while stopped); Esc or closing the window quits.\n"
    "\n"
    "A file that does not open closes the reader at once without a word:\n"
    "  kestrova-prep check FILE       says why\n"
    "  kestrova-prep convert FILE     turns SubRip, WebVTT and loose MicroDVD files into one that\n"
    "                                 opens\n";

}  // namespace

bool PrintProgramInfo() {
  const std::string_view request = Argument(1);
  if (request == "--help") {
    WriteOutput(usage);
  } else if (request == "--version") {
    WriteOutput("kestrova ");
    WriteOutput(kestrovaVersion);
    WriteOutput("\n");
  } else {
    // Nothing has been written on this path, so the caller can go on to start the reader.
    return false;
  }
  return true;
}
