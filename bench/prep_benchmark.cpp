// kestrova-prep convert on a synthetic 100 MB SubRip file, in MB/s, beside a plain read of the
// same file into memory, and their ratio (the aim: at least 0.25).

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "prep/convert_command.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t targetBytes = size_t{100} << 20;
constexpr int runs = 3;

// Cues as a ripper writes them: numbers, CR LF, a few tags, two lines of text.
std::string SyntheticSubRip() {
  std::string file;
  char cue[256];
  for (int i = 0; file.size() < targetBytes; ++i) {
    const int ms = i * 2500;
    const int end = ms + 2000;
    std::snprintf(
        cue, sizeof cue,
        "%d\r\n%02d:%02d:%02d,%03d --> %02d:%02d:%02d,%03d\r\n<i>Where were you going</i> "
        "last night, %d?\r\nI told you, nowhere at all.\r\n\r\n",
        i + 1, ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000, end / 3600000,
        end / 60000 % 60, end / 1000 % 60, end % 1000, i);
    file += cue;
  }
  return file;
}

template <typename Work>
double BestSeconds(Work work) {
  double best = 1e9;
  for (int run = 0; run < runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    work();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  return best;
}

}  // namespace

int main() {
  const fs::path folder = fs::temp_directory_path() / "kestrova-prep-bench";
  fs::create_directories(folder);
  const fs::path input = folder / "film.srt";
  const fs::path output = folder / "film.sub";
  std::ofstream(input, std::ios::binary) << SyntheticSubRip();
  const double megabytes = static_cast<double>(fs::file_size(input)) / (1 << 20);

  const double read = BestSeconds([&] {
    std::ifstream file(input, std::ios::binary);
    std::string bytes(fs::file_size(input), '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (file.gcount() != static_cast<std::streamsize>(bytes.size())) std::abort();
  });
  const double convert = BestSeconds([&] {
    ConvertRequest request;
    request.input = input.string();
    request.output = output.string();
    request.force = true;
    std::ostringstream report;
    if (RunConvert(request, report) != 0) std::abort();
  });
  std::printf("input          %8.1f MB SubRip\n", megabytes);
  std::printf("plain read     %8.1f MB/s\n", megabytes / read);
  std::printf("convert        %8.1f MB/s (read, convert, write and rename)\n", megabytes / convert);
  std::printf("ratio          %8.2f (aim: at least 0.25)\n", read / convert);
  fs::remove_all(folder);
}
