// The cue sheet beside the reader file on the same 8,191-cue SubRip file (two-line cues, a tenth
// of them overlapping the next and a hundredth too long for one entry: 8,437 entries, all
// written): convert and sheet as far as their bytes, in memory, faces measured as the program
// measures them; and each run as a program from a shell, start and the written file included.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "prep/convert/convert_command.h"

namespace {

namespace fs = std::filesystem;

constexpr int cueCount = 8191;

std::string Stamp(int ms) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d,%03d", ms / 3600000, ms / 60000 % 60,
                ms / 1000 % 60, ms % 1000);
  return text;
}

// Every tenth cue overlaps the next, every hundredth needs three entries.
const std::string& FilmSubRip() {
  static const std::string file = [] {
    std::string text;
    for (int i = 0; i < cueCount; ++i) {
      const int start = 1000 + i * 3000;
      const int end = start + (i % 10 == 0 ? 3600 : 2400);
      text += std::to_string(i + 1) + "\r\n" + Stamp(start) + " --> " + Stamp(end) + "\r\n";
      text += "<i>Where were you going</i> last night, " + std::to_string(i) + "?\r\n";
      text += i % 100 == 0 ? std::string(60, 'w') + " " + std::string(60, 'w') + " " +
                                 std::string(60, 'w') + " and then nowhere at all."
                           : "I told you, nowhere at all.";
      text += "\r\n\r\n";
    }
    return text;
  }();
  return file;
}

void InMemory(benchmark::State& state, Product product) {
  ConvertRequest request;
  request.product = product;
  request.input = "film.srt";
  request.allEntries = true;
  std::string written;
  for (auto _ : state) {
    std::ostringstream report;
    if (ConvertInMemory(FilmSubRip(), request, written, report) != 0) state.SkipWithError("failed");
    benchmark::DoNotOptimize(written.data());
  }
  state.counters["bytes"] = static_cast<double>(written.size());
}

void BM_ConvertInMemory(benchmark::State& state) {
  InMemory(state, Product::readerFile);
}
void BM_SheetInMemory(benchmark::State& state) {
  InMemory(state, Product::sheet);
}

void AsProgram(benchmark::State& state, const std::string& command, const std::string& output) {
  const fs::path folder = fs::temp_directory_path() / "kestrova-sheet-bench";
  fs::create_directories(folder);
  std::ofstream(folder / "film.srt", std::ios::binary) << FilmSubRip();
  const std::string line = "cd '" + folder.string() + "' && '" KESTROVA_PREP_BINARY "' " + command +
                           " film.srt -o " + output + " --all-entries --force >/dev/null 2>&1";
  for (auto _ : state)
    if (std::system(line.c_str()) != 0) state.SkipWithError("failed");
  fs::remove_all(folder);
}

void BM_ConvertProgram(benchmark::State& state) {
  AsProgram(state, "convert", "film.sub");
}
void BM_SheetProgram(benchmark::State& state) {
  AsProgram(state, "sheet", "film.html");
}

BENCHMARK(BM_ConvertInMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SheetInMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertProgram)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SheetProgram)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
