// Arbitrary bytes as a file handed to kestrova-prep. Two promises hold for every input:
//   - whatever convert writes, the reader's loader opens, with one entry for each cue that has
//     text (the first 8191 of them), and nothing but those lines;
//   - check says the reader opens the file exactly when the loader does.
//
// The first byte shapes the run, the rest is the file:
//   [rate] convert takes frames from times at 1 + rate % 30 frames a second

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "prep/conversion.h"
#include "prep/file_check.h"
#include "subtitles/subtitle_loader.h"
#include "subtitles/subtitle_table.h"
#include "support/fake_platform.h"

namespace {

void Require(bool holds, const char* promise) {
  if (holds) return;
  std::fprintf(stderr, "kestrova-prep broke its promise: %s\n", promise);
  std::abort();
}

// Loads `bytes` as the reader loads the file `name`.
bool ReaderOpens(std::string_view name, std::string_view bytes) {
  fake::Reset();
  subtitleTable = SubtitleTable{};
  fake::AddFile(name, bytes);
  fake::SetCommandLine({"kestrova", name});
  return LoadSubtitles() == LoadOutcome::loaded;
}

void CheckConvert(std::string_view file, int32_t frameRate) {
  ConversionOptions options;
  options.frameRate = frameRate;
  options.frameRateGiven = true;
  Conversion conversion;
  std::string error;
  if (!ConvertSubtitles(file, options, conversion, error)) return;
  const std::string written = WrittenText(conversion);
  size_t lines = 0;
  for (char c : written) lines += c == '\n';
  Require(lines == static_cast<size_t>(conversion.entryCount), "one line for each entry");
  Require(ReaderOpens("film.sub", written), "the reader opens what convert writes");
  const auto expected = std::min<int>(conversion.entryCount, subtitleSlotCount);
  Require(subtitleTable.entryCount == expected, "one entry for each cue with text");
}

void CheckAgreement(std::string_view file) {
  fake::Reset();
  fake::AddFile("film.sub", file);
  std::ostringstream out;
  const bool checkSaysItOpens = RunCheck({"film.sub", {}, false}, out) == checkOpens;
  Require(checkSaysItOpens == ReaderOpens("film.sub", file), "check and the reader agree");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);
  CheckConvert(file, 1 + data[0] % 30);
  CheckAgreement(file);
  return 0;
}
