// kestrova-prep: says why the reader refuses a subtitle file, and converts the files people have
// into files it opens.

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drawn_text.h"
#include "platform/process.h"
#include "prep/convert_command.h"
#include "prep/file_check.h"
#include "subtitles/number_syntax.h"
#include "subtitles/subtitle_loader.h"

namespace {

constexpr int usageError = 2;

constexpr std::string_view usage =
    "usage: kestrova-prep check FILE [FPS]\n"
    "       kestrova-prep convert IN [-o OUT] [--fps N] [--from CODEPAGE] [--force]\n"
    "check says, line by line, why the reader refuses FILE and what will surprise in it;\n"
    "exit code 0 when the reader opens it, 1 when it refuses it.\n"
    "convert reads SubRip, WebVTT or MicroDVD and writes a file the reader opens\n"
    "(OUT defaults to IN with the extension .sub), frames at N fps (default 25).\n";

int UsageError(std::string_view why) {
  std::cerr << "kestrova-prep: " << why << "\n" << usage;
  return usageError;
}

int Check(const std::vector<std::string_view>& arguments) {
  if (arguments.size() < 2 || arguments.size() > 3) return UsageError("check takes FILE [FPS]");
  CheckRequest request;
  request.name = ShortArgument(2);  // the reader's own cut of its argument 1
  if (arguments.size() == 3) request.rate = ShortArgument(3);
  CodePageStartUp();
  return RunCheck(request, std::cout);
}

bool ParseRate(std::string_view text, int32_t& rate) {
  return ParseNumber(text, rate) && rate >= 1 && rate <= 30;
}

// Reads convert's options into `request`; the reason when they are wrong.
std::string ParseConvert(const std::vector<std::string_view>& arguments, ConvertRequest& request) {
  for (size_t i = 1; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    const bool hasValue = i + 1 < arguments.size();
    if (argument == "--force") {
      request.force = true;
    } else if (argument == "-o" || argument == "--fps" || argument == "--from") {
      if (!hasValue) return std::string(argument) + " needs a value";
      const std::string_view value = arguments[++i];
      if (argument == "-o") request.output = value;
      if (argument == "--from") request.options.fromCodePage = value;
      if (argument == "--fps" && !ParseRate(value, request.options.frameRate))
        return "--fps takes a whole number from 1 to 30, the rates the reader runs at";
      request.options.frameRateGiven |= argument == "--fps";
    } else if (argument.starts_with('-') && argument.size() > 1) {
      return "unknown option " + std::string(argument);
    } else if (request.input.empty()) {
      request.input = argument;
    } else {
      return "convert takes one input file";
    }
  }
  return request.input.empty() ? "convert needs an input file" : "";
}

int Convert(const std::vector<std::string_view>& arguments) {
  ConvertRequest request;
  const std::string wrong = ParseConvert(arguments, request);
  if (!wrong.empty()) return UsageError(wrong);
  return RunConvert(request, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
  KeepCommandLine(argc, argv);
  std::vector<std::string_view> arguments;
  for (uint16_t i = 1; i <= ArgumentCount(); ++i) arguments.push_back(Argument(i));
  if (arguments.empty()) return UsageError("name a command");
  if (arguments[0] == "--help") return std::cout << usage, 0;
  if (arguments[0] == "check") return Check(arguments);
  if (arguments[0] == "convert") return Convert(arguments);
  return UsageError("unknown command " + std::string(arguments[0]));
}
