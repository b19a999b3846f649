// kestrova-prep: says why the reader refuses a subtitle file, and converts the files people have
// into files it opens.

#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kestrova_version.h"
#include "platform/drawn_text.h"
#include "platform/process.h"
#include "prep/check/file_check.h"
#include "prep/common/findings.h"
#include "prep/convert/convert_command.h"
#include "prep/convert/explorer_start.h"
#include "subtitles/subtitle_loader.h"

namespace {

// Kept apart from the 0 and 1 with which check tells whether the reader opens the file.
constexpr int usageError = 2;

const std::string usage =
    "usage: kestrova-prep check FILE [FPS]\n"
    "       kestrova-prep convert IN [-o OUT] [--fps N] [--from ENCODING] [--from-fps RATE]\n"
    "                     [--retime MADE:SHOWN] [--all-entries] [--force]\n"
    "       kestrova-prep sheet IN [FPS] [-o OUT] [convert's options]\n"
    "       kestrova-prep IN\n"
    "       kestrova-prep --version | --help\n"
    "check says, line by line, why the reader refuses FILE and what will surprise in it;\n"
    "exit code 0 when the reader opens it, 1 when it refuses it.\n"
    "convert reads SubRip, WebVTT or MicroDVD and writes a file the reader opens\n"
    "(OUT defaults to IN with the extension .sub), frames at N fps, a whole number from " +
    std::to_string(lowestFrameRate) + " to " + std::to_string(highestFrameRate) + " (default " +
    std::to_string(defaultFrameRate) +
    ",\nor the rate of a MicroDVD file's frames); --from-fps RATE: the rate a MicroDVD file's\n"
    "frames were made at; --retime MADE:SHOWN: times made for a copy of the film at MADE fps,\n"
    "shown from one at SHOWN fps (23.976:25); --all-entries writes more than the " +
    std::to_string(subtitleSlotCount) +
    " entries\nthe reader reads.\n"
    "sheet writes the entries convert writes as a page to print (OUT defaults to IN.sheet.html),\n"
    "each with the time the reader's label shows at its start; FPS as --fps.\n"
    "IN alone, as a file dropped on the program, converts it for the reader's default rate.\n";

int UsageError(const Said& why) {
  std::cerr << "kestrova-prep: " << Phrase(why) << "\n" << usage;
  return usageError;
}

int Check(const std::vector<std::string_view>& arguments) {
  if (arguments.size() < 2 || arguments.size() > 3)
    return UsageError({FindingKind::usageCheck, {"FILE [FPS]"}});
  CheckRequest request;
  request.name = ShortArgument(2);  // the reader's own cut of its argument 1
  if (arguments.size() == 3) request.rate = ShortArgument(3);
  CodePageStartUp();
  return RunCheck(request, std::cout);
}

// The value of an option that takes one; what is wrong with it, if anything.
std::optional<Said> ReadValue(std::string_view option, std::string_view value,
                              ConvertRequest& request) {
  TimingOptions& timing = request.timing;
  Rate rate;
  if (option == "-o") {
    request.output = value;
  } else if (option == "--from") {
    request.fromName = value;
  } else if (option == "--fps") {
    timing.readerRate = ReaderFrameRate(value);
    if (!timing.readerRate)
      return Said{FindingKind::usageFps,
                  {FindingValue::Number(lowestFrameRate), FindingValue::Number(highestFrameRate)}};
  } else if (option == "--from-fps") {
    if (!ParseRate(value, rate))
      return Said{FindingKind::usageRate, {option, FindingValue::Number(highestSourceRate)}};
    timing.framesMadeAt = rate;
  } else {
    const size_t colon = value.find(':');
    Rate shown;
    if (colon == std::string_view::npos || !ParseRate(value.substr(0, colon), rate) ||
        !ParseRate(value.substr(colon + 1), shown))
      return Said{FindingKind::usageRetime};
    timing.madeFor = rate;
    timing.shownFrom = shown;
  }
  return std::nullopt;
}

// Reads convert's options into `request`; what is wrong with them, if anything.
std::optional<Said> ParseConvert(const std::vector<std::string_view>& arguments,
                                 ConvertRequest& request) {
  for (size_t i = 1; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "--force") {
      request.force = true;
    } else if (argument == "--all-entries") {
      request.allEntries = true;
    } else if (argument == "-o" || argument == "--fps" || argument == "--from" ||
               argument == "--from-fps" || argument == "--retime") {
      if (i + 1 == arguments.size()) return Said{FindingKind::usageNoValue, {argument}};
      if (auto wrong = ReadValue(argument, arguments[++i], request)) return wrong;
    } else if (argument.starts_with('-') && argument.size() > 1) {
      return Said{FindingKind::usageUnknownOption, {argument}};
    } else if (request.input.empty()) {
      request.input = argument;
    } else if (request.product == Product::sheet && !request.timing.readerRate) {
      if (auto wrong = ReadValue("--fps", argument, request)) return wrong;
    } else {
      return Said{FindingKind::usageOneInput, {arguments[0]}};
    }
  }
  if (request.input.empty()) return Said{FindingKind::usageNoInput, {arguments[0]}};
  return std::nullopt;
}

// convert, or sheet: the same stages, another writer.
int Convert(const std::vector<std::string_view>& arguments) {
  ConvertRequest request;
  if (arguments[0] == "sheet") request.product = Product::sheet;
  if (const std::optional<Said> wrong = ParseConvert(arguments, request)) return UsageError(*wrong);
  return RunConvert(request, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
  KeepCommandLine(argc, argv);
  std::vector<std::string_view> arguments;
  for (uint16_t i = 1; i <= ArgumentCount(); ++i) arguments.push_back(Argument(i));
  if (arguments.empty()) return ShowHowTo() ? 0 : UsageError({FindingKind::usageNoCommand});
  if (arguments[0] == "--help") return std::cout << usage, 0;
  if (arguments[0] == "--version")
    return std::cout << "kestrova-prep " << kestrovaVersion << "\n", 0;
  if (arguments[0] == "check") return Check(arguments);
  if (arguments[0] == "convert" || arguments[0] == "sheet") return Convert(arguments);
  if (arguments.size() == 1 && IsDroppedFile(arguments[0])) return ConvertDropped(arguments[0]);
  return UsageError({FindingKind::usageUnknownCommand, {arguments[0]}});
}
