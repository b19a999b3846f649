// Loading throughput beside a plain block read of the same file, in MB/s, and their ratio.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/process.h"
#include "subtitles/subtitle_loader.h"

namespace {

// Both fixtures live on disk for the whole run: main writes them before any benchmark starts,
// PlainRead and Load read the same files by these paths, and main removes them at the end.
const std::string fullTablePath = "/tmp/kestrova-bench-full.sub";
const std::string oneLinePath = "/tmp/kestrova-bench-one-line.sub";
constexpr size_t oneLineBytes = size_t{256} << 20;

void WriteFile(const std::string& path, const std::string& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

// The first fixture has 8191 lines of 257 bytes, about 2.1 MB: 'w' pads the groups to 255 bytes,
// then CR LF follows. For i = 2 the groups are {100}{140}, so 245 bytes of text follow.
void WriteFixtures() {
  std::string full;
  for (int i = 0; i < 8191; ++i) {
    char groups[32];
    const int length = std::snprintf(groups, sizeof groups, "{%d}{%d}", i * 50, i * 50 + 40);
    full.append(groups, static_cast<size_t>(length));
    full.append(255 - static_cast<size_t>(length), 'w');
    full += "\r\n";
  }
  WriteFile(fullTablePath, full);
  std::string oneLine = "{1}{2}";
  // resize keeps the 6 bytes already there and fills the rest with 'x'. No line end is written, so
  // the whole file is one line.
  oneLine.resize(oneLineBytes, 'x');
  WriteFile(oneLinePath, oneLine);
}

size_t FileSize(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  std::fseek(file, 0, SEEK_END);
  const long size = std::ftell(file);
  std::fclose(file);
  return static_cast<size_t>(size);
}

void PlainRead(benchmark::State& state, const std::string& path) {
  // Static, so the 256 KiB buffer is allocated once, outside the timed loop.
  static std::vector<char> block(256 * 1024);
  for (auto _ : state) {
    const int descriptor = open(path.c_str(), O_RDONLY);
    while (read(descriptor, block.data(), block.size()) > 0) {
    }
    close(descriptor);
  }
  // The total over all passes, which the library divides by the measured time; FileSize runs after
  // the loop and is not timed.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FileSize(path)));
}

void Load(benchmark::State& state, const std::string& path) {
  // These strings own the bytes argv points to and outlive every load in the loop.
  std::string program = "kestrova";
  std::string name = path;
  char* argv[] = {program.data(), name.data(), nullptr};
  KeepCommandLine(2, argv);
  for (auto _ : state) {
    LoadSubtitles();
    benchmark::DoNotOptimize(subtitleTable.entryCount);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FileSize(path)));
}

// Remembers each run's throughput so that main can print the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> megabytesPerSecond;
  void ReportRuns(const std::vector<Run>& runs) override {
    // The counter exists because both benchmarks call SetBytesProcessed; at() would throw for one
    // that did not.
    for (const Run& run : runs)
      megabytesPerSecond[run.benchmark_name()] = run.counters.at("bytes_per_second") / 1e6;
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

BENCHMARK_CAPTURE(PlainRead, full_table, fullTablePath)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Load, full_table, fullTablePath)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PlainRead, one_256MiB_line, oneLinePath)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Load, one_256MiB_line, oneLinePath)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  WriteFixtures();
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const char* fixture : {"full_table", "one_256MiB_line"}) {
    // The key must match the names given to BENCHMARK_CAPTURE. A benchmark left out by a filter
    // yields 0 here, and the ratio then prints as 0.00.
    const double plain = reporter.megabytesPerSecond["PlainRead/" + std::string(fixture)];
    const double load = reporter.megabytesPerSecond["Load/" + std::string(fixture)];
    std::printf("%-16s plain read %8.0f MB/s  load %8.0f MB/s  load/plain %.2f\n", fixture, plain,
                load, plain > 0 ? load / plain : 0.0);
  }
  std::remove(fullTablePath.c_str());
  std::remove(oneLinePath.c_str());
}
