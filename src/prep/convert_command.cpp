#include "prep/convert_command.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "prep/name_advice.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view program = "kestrova-prep: ";

bool ReadWholeFile(const std::string& name, std::string& bytes, std::string& error) {
  std::error_code code;
  if (!fs::is_regular_file(name, code)) {
    error = fs::exists(name, code) ? "not a regular file" : "no such file";
    return false;
  }
  std::ifstream file(name, std::ios::binary);
  bytes.resize(fs::file_size(name, code));
  file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(file.gcount()));
  if (!file.is_open() || file.bad() || code) {
    error = "cannot be read";
    return false;
  }
  return true;
}

// A new file beside `output`, created so that it cannot be another's: its name, or empty.
std::string CreateTemporaryFile(const std::string& output, std::FILE*& file) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = output + ".part" + std::to_string(attempt);
    file = std::fopen(name.c_str(), "wbx");
    if (file != nullptr) return name;
  }
  return {};
}

// Writes the entries to a temporary file beside `output`, then renames it, so that a failure
// never leaves half a file.
bool WriteBeside(const std::string& output, const Conversion& conversion, std::string& error) {
  std::FILE* file = nullptr;
  const std::string temporary = CreateTemporaryFile(output, file);
  if (temporary.empty()) {
    error = "cannot create a file beside it";
    return false;
  }
  const bool written = WriteEntries(conversion, [file](std::string_view block) {
    return std::fwrite(block.data(), 1, block.size(), file) == block.size();
  });
  const bool closed = std::fclose(file) == 0;
  std::error_code code;
  if (written && closed) fs::rename(temporary, output, code);
  if (!written || !closed || code) {
    fs::remove(temporary, code);
    error = "cannot be written";
    return false;
  }
  return true;
}

bool Refuse(std::ostream& report, std::string_view name, std::string_view why) {
  report << program << name << ": " << why << "\n";
  return false;
}

// The output may be written: the reader would open its name, it is not the input and, unless
// forced, does not exist yet.
bool OutputAllowed(const ConvertRequest& request, const std::string& output, std::ostream& report) {
  const std::string nameFailure = NameTestFailure(output);
  if (!nameFailure.empty())
    return Refuse(
        report, output,
        "the reader would refuse this name: " + nameFailure + "; name the output with -o");
  std::error_code code;
  if (fs::equivalent(request.input, output, code))
    return Refuse(report, output, "is the input, which is never changed; name another with -o");
  if (fs::exists(output, code) && !request.force)
    return Refuse(report, output, "exists already; --force replaces it");
  return true;
}

bool ShellSafe(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 ||
         std::string_view("._-/+,:@%").find(c) != std::string_view::npos;
}

// The input's name with its extension replaced by ".sub", or "-fixed.sub" in place of a ".sub"
// of its own.
std::string DefaultOutputName(std::string_view input) {
  fs::path path{std::string(input)};
  std::string extension = path.extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == ".sub") {
    path.replace_extension();
    return path.string() + "-fixed.sub";
  }
  return path.replace_extension(".sub").string();
}

// The command line that starts the reader on `file` at `frameRate`, quoted for a shell.
std::string ReaderCommand(std::string_view file, int32_t frameRate) {
  std::string quoted;
  for (char c : file) {
    if (!ShellSafe(c)) {
      quoted = "'";
      for (char d : file) quoted += d == '\'' ? std::string("'\\''") : std::string(1, d);
      quoted += "'";
      break;
    }
  }
  return "kestrova " + (quoted.empty() ? std::string(file) : quoted) + " " +
         std::to_string(frameRate);
}

}  // namespace

int RunConvert(const ConvertRequest& request, std::ostream& report) {
  std::string bytes, error;
  if (!ReadWholeFile(request.input, bytes, error)) return Refuse(report, request.input, error), 1;
  const std::string output =
      request.output.empty() ? DefaultOutputName(request.input) : request.output;
  if (!OutputAllowed(request, output, report)) return 1;
  Conversion conversion;
  if (!ConvertSubtitles(bytes, request.options, conversion, error))
    return Refuse(report, request.input, error), 1;
  if (!WriteBeside(output, conversion, error)) return Refuse(report, output, error), 1;
  report << request.input << ": " << conversion.report.front() << "\n";
  for (size_t i = 1; i < conversion.report.size(); ++i)
    report << "  " << conversion.report[i] << "\n";
  report << "wrote " << output << ": " << conversion.entryCount << " entries\n";
  report << ReaderCommand(output, conversion.readerRate) << "\n";
  return 0;
}
