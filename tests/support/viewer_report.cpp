// What a viewer sees of kestrova-prep's conversions, file by file: each source is converted by
// the kestrova-prep given, the reader is replayed over the output at the rate convert names, and
// its screen is held against the cues the source should show (NAME.cues beside NAME.srt).
//
//   viewer_report KESTROVA-PREP [--faults] SOURCE...
//   viewer_report --two-hour-film      the viewer's own time over a two-hour film's file
//
// The figures of the fixtures, from the top of the tree after a build:
//   build/tests/support/viewer_report build/kestrova-prep tests/prep/fixtures/*.{srt,vtt,sub}

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/viewer.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// "START END TEXT" lines, times in ms, the text's lines joined by "|"; "#" lines are comments.
bool ReadCues(const fs::path& path, std::vector<viewer::SourceCue>& cues) {
  std::ifstream file(path);
  if (!file) return false;
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line.starts_with('#')) continue;
    viewer::SourceCue cue;
    const char* end = line.data() + line.size();
    auto [afterStart, startError] = std::from_chars(line.data(), end, cue.startMs);
    if (startError != std::errc() || afterStart == end) return false;
    auto [afterEnd, endError] = std::from_chars(afterStart + 1, end, cue.endMs);
    if (endError != std::errc() || afterEnd == end) return false;
    cue.text.assign(afterEnd + 1, end);
    cues.push_back(std::move(cue));
  }
  return true;
}

struct Converted {
  bool written = false;
  std::string file;
  int32_t readerRate = 0;  // 0: none named, and the reader takes its default
  std::string report;      // what convert said
};

// Runs `prep convert SOURCE -o OUTPUT`, with no shell between, and takes the rate from the
// reader's command line that it ends its report with.
Converted Convert(const std::string& prep, const fs::path& source, const fs::path& folder) {
  const fs::path output = folder / "converted.sub";
  const fs::path report = folder / "report.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, report.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> words{prep, "convert",       source.string(),
                                 "-o", output.string(), "--force"};
  std::vector<char*> arguments;
  for (std::string& word : words) arguments.push_back(word.data());
  arguments.push_back(nullptr);
  pid_t child = 0;
  int status = -1;
  if (posix_spawn(&child, prep.c_str(), &actions, nullptr, arguments.data(), environ) == 0)
    waitpid(child, &status, 0);
  posix_spawn_file_actions_destroy(&actions);

  Converted converted;
  converted.report = ReadFile(report);
  converted.written = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!converted.written) return converted;  // nothing to open
  converted.file = ReadFile(output);
  const size_t rate = converted.report.find_last_of(' ');
  if (converted.report.find("\nkestrova ") != std::string::npos && rate != std::string::npos)
    converted.readerRate = std::atoi(converted.report.c_str() + rate + 1);
  fs::remove(output);
  return converted;
}

std::string Percent(int part, int whole) {
  if (whole == 0) return "-";
  char text[16];
  std::snprintf(text, sizeof text, "%.1f %%", 100.0 * part / whole);
  return text;
}

void PrintHeading() {
  std::printf("%-24s %5s %5s %10s %10s %10s %10s %8s %8s %6s %10s\n", "file", "cues", "held",
              "on screen", "on time", "whole", "letters", "crowded", "flashes", "stray",
              "viewer ms");
}

// What the rows add up.
struct Figures {
  viewer::Tally tally;
  size_t flashes = 0;
  size_t strayLines = 0;
  double viewerMs = 0;

  void Add(const Figures& more) {
    viewer::Tally& t = tally;
    const viewer::Tally& m = more.tally;
    t.cues += m.cues, t.heldToShare += m.heldToShare, t.heldToAll += m.heldToAll;
    t.heldToOnTime += m.heldToOnTime;
    t.onScreen += m.onScreen, t.onTime += m.onTime, t.whole += m.whole;
    t.rightLetters += m.rightLetters, t.heldToLetters += m.heldToLetters;
    t.crowded += m.crowded, t.crowdedOnScreen += m.crowdedOnScreen;
    flashes += more.flashes, strayLines += more.strayLines, viewerMs += more.viewerMs;
  }
};

void PrintRow(const std::string& name, const Figures& figures) {
  const viewer::Tally& s = figures.tally;
  // Crowded: of the cues with more on screen than two lines hold, those seen for their share all
  // the same, "seen/crowded".
  const std::string crowded = std::to_string(s.crowdedOnScreen) + "/" + std::to_string(s.crowded);
  std::printf("%-24s %5d %5d %10s %10s %10s %10s %8s %8zu %6zu %10.2f\n", name.c_str(), s.cues,
              s.heldToAll, Percent(s.onScreen, s.heldToShare).c_str(),
              Percent(s.onTime, s.heldToOnTime).c_str(), Percent(s.whole, s.heldToAll).c_str(),
              Percent(s.rightLetters, s.heldToLetters).c_str(), crowded.c_str(), figures.flashes,
              figures.strayLines, figures.viewerMs);
}

int ReportFiles(const std::string& prep, bool faults, const std::vector<fs::path>& sources) {
  char pattern[] = "/tmp/viewer-report-XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    std::perror("viewer_report: a folder for the outputs");
    return 1;
  }
  const fs::path folder = pattern;
  int exitCode = 0;
  Figures total;
  PrintHeading();
  for (const fs::path& source : sources) {
    const fs::path truth = fs::path(source).replace_extension(".cues");
    std::vector<viewer::SourceCue> cues;
    if (!ReadCues(truth, cues)) {
      std::printf("%-24s no readable %s beside it\n", source.filename().c_str(),
                  truth.filename().c_str());
      exitCode = 1;
      continue;
    }
    // A file convert refuses shows nothing: the reader is left with no file to open.
    const Converted converted = Convert(prep, source, folder);
    const auto started = std::chrono::steady_clock::now();
    const viewer::ScreenView view = viewer::ViewScreen(cues, converted.file, converted.readerRate);
    const std::chrono::duration<double, std::milli> took =
        std::chrono::steady_clock::now() - started;
    const Figures figures{viewer::TallyCues(view), view.flashes.size(), view.linesShowingNoCue,
                          took.count()};
    PrintRow(source.filename().string(), figures);
    total.Add(figures);
    if (!faults) continue;
    if (!converted.written) std::printf("    convert wrote nothing\n");
    const viewer::Verdict verdict = viewer::CheckProperties(cues, view);
    for (const std::string& fault : verdict.faults) std::printf("    %s\n", fault.c_str());
    for (const std::string& note : verdict.notes) std::printf("    note: %s\n", note.c_str());
  }
  PrintRow("all files", total);
  fs::remove_all(folder);
  return exitCode;
}

// A film of two hours: a cue every 4 s, 2.5 s long, two lines, at 25 frames a second.
int TimeTwoHourFilm() {
  std::vector<viewer::SourceCue> cues;
  std::string file;
  for (int64_t start = 1000; start + 2500 <= 2 * 3600 * 1000; start += 4000) {
    const std::string text = "Cue at " + std::to_string(start) + " ms|and its second line.";
    cues.push_back({start, start + 2500, text});
    file += "{" + std::to_string(start / 40) + "}{" + std::to_string((start + 2500) / 40) + "}" +
            text + "\n";
  }
  const auto started = std::chrono::steady_clock::now();
  const viewer::ScreenView view = viewer::ViewScreen(cues, file, 25);
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - started;
  const bool holds = viewer::CheckProperties(cues, view).holds;
  std::printf("two-hour film: %zu cues viewed in %.1f ms; properties %s\n", cues.size(),
              took.count(), holds ? "hold" : "fail");
  return holds ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.size() == 1 && arguments[0] == "--two-hour-film") return TimeTwoHourFilm();
  if (arguments.size() < 2) {
    std::fprintf(stderr,
                 "usage: viewer_report KESTROVA-PREP [--faults] SOURCE...\n"
                 "       viewer_report --two-hour-film\n");
    return 2;
  }
  const bool faults = arguments[1] == "--faults";
  const std::vector<fs::path> sources(arguments.begin() + (faults ? 2 : 1), arguments.end());
  return ReportFiles(arguments[0], faults, sources);
}
