// kestrova-prep convert, run as users run it, on six synthetic 100 MB inputs: a SubRip file as
// a ripper writes it, the same with lines too long for the window, one of cues of one character,
// a MicroDVD file of the shortest cues, all on screen at once, the same after a cue that starts
// later, out of order, and a file of bare line feeds. For each: speed
// in MB/s beside a plain read of the same file into memory, their ratio, and the program's peak
// memory beside its budget (the input's size plus 64 MiB).
//   prep_benchmark [path/to/kestrova-prep [OPTION...]]
// The options are convert's, --all-entries (write more than the reader reads) when none are
// given; an older kestrova-prep without it is measured with `--force` alone.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "subrip_sample.h"

namespace {

namespace fs = std::filesystem;

constexpr double mebibyte = 1 << 20;

// Cues as a ripper writes them: numbers, CR LF, a few tags, two lines of text.
std::string RipperSubRip() {
  return SyntheticSubRip([](int i) {
    return "<i>Where were you going</i> last night, " + std::to_string(i) +
           "?\r\nI told you, nowhere at all.";
  });
}

// The same with each cue's text on one line too long for the window: every cue laid out anew.
std::string LongLinedSubRip() {
  return SyntheticSubRip([](int i) {
    return "Where were you going last night, " + std::to_string(i) +
           "? I told you, nowhere at all, and then I went home.";
  });
}

// MicroDVD lines "{1}{2}x" until the file holds `sampleBytes`: the most cues 100 MB can hold,
// each covering all the others; `first`, where given, the first of them.
std::string ShortestMicroDvd(std::string_view first = "") {
  constexpr std::string_view line = "{1}{2}x\n";
  std::string file(first);
  file.reserve(sampleBytes);
  while (file.size() < sampleBytes) file += line;
  return file;
}

void PlainRead(const fs::path& input) {
  std::ifstream file(input, std::ios::binary);
  std::string bytes(fs::file_size(input), '\0');
  file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (file.gcount() != static_cast<std::streamsize>(bytes.size())) std::abort();
}

// Runs `binary convert INPUT -o OUTPUT --force OPTIONS`, its output thrown away; the peak resident
// memory of that one run, in bytes.
size_t ConvertPeak(const std::string& binary, const std::vector<std::string>& options,
                   const fs::path& input, const fs::path& output) {
  std::fflush(stdout);  // else the child would print it again
  const pid_t child = fork();
  if (child < 0) std::abort();
  if (child == 0) {
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    std::vector<std::string> words{binary, "convert",       input.string(),
                                   "-o",   output.string(), "--force"};
    words.insert(words.end(), options.begin(), options.end());
    std::vector<char*> arguments;
    for (std::string& word : words) arguments.push_back(word.data());
    arguments.push_back(nullptr);
    execv(binary.c_str(), arguments.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
    std::abort();
  return static_cast<size_t>(usage.ru_maxrss) * 1024;
}

void Measure(const char* what, const std::string& binary, const std::vector<std::string>& options,
             const fs::path& input, const fs::path& output) {
  const double megabytes = static_cast<double>(fs::file_size(input)) / mebibyte;
  const double read = BestSeconds([&] { PlainRead(input); });
  size_t peak = 0;
  const double convert =
      BestSeconds([&] { peak = std::max(peak, ConvertPeak(binary, options, input, output)); });
  const double budget = static_cast<double>(fs::file_size(input)) / mebibyte + 64;
  std::printf("%s, %.1f MB\n", what, megabytes);
  std::printf("  plain read   %8.1f MB/s\n", megabytes / read);
  std::printf("  convert      %8.1f MB/s (start, read, convert, write, link)\n",
              megabytes / convert);
  std::printf("  ratio        %8.2f\n", read / convert);
  std::printf("  peak memory  %8.1f MiB (budget: the input plus 64 MiB, %.1f MiB)\n",
              static_cast<double>(peak) / mebibyte, budget);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string binary = argc > 1 ? argv[1] : KESTROVA_PREP_BINARY;
  std::vector<std::string> options(argv + std::min(argc, 2), argv + argc);
  if (argc <= 2) options = {"--all-entries"};
  const fs::path folder = fs::temp_directory_path() / "kestrova-prep-bench";
  fs::create_directories(folder);
  const fs::path subRip = folder / "film.srt";
  const fs::path longLines = folder / "long.srt";
  const fs::path oneCharacter = folder / "letters.srt";
  const fs::path lineFeeds = folder / "feeds.srt";
  const fs::path microDvd = folder / "frames.sub";
  const fs::path outOfOrder = folder / "unsorted.sub";
  const fs::path output = folder / "film.sub";
  std::ofstream(subRip, std::ios::binary) << RipperSubRip();
  std::ofstream(longLines, std::ios::binary) << LongLinedSubRip();
  std::ofstream(lineFeeds, std::ios::binary) << std::string(sampleBytes, '\n');
  std::ofstream(oneCharacter, std::ios::binary) << SyntheticSubRip([](int) { return "a"; });
  std::ofstream(microDvd, std::ios::binary) << ShortestMicroDvd();
  std::ofstream(outOfOrder, std::ios::binary) << ShortestMicroDvd("{3}{4}x\n");
  Measure("SubRip", binary, options, subRip, output);
  Measure("SubRip lines too long for the window", binary, options, longLines, output);
  Measure("cues of one character", binary, options, oneCharacter, output);
  Measure("MicroDVD cues of one character, all at once", binary, options, microDvd, output);
  Measure("the same out of order", binary, options, outOfOrder, output);
  Measure("bare line feeds", binary, options, lineFeeds, output);
  fs::remove_all(folder);
}
