// What a viewer sees of convert's files: the reader's own scheduler replayed over them and held
// against the cues of the source.

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fixture_texts.h"
#include "prep/convert/convert_command.h"
#include "prep_fixtures.h"
#include "support/row_name.h"
#include "support/source_cues.h"
#include "support/viewer.h"

namespace {

namespace fs = std::filesystem;

struct Screen {
  std::string name;
  std::string source;                   // the file's bytes
  std::vector<viewer::SourceCue> cues;  // as a viewer should see them
  size_t crowded;                       // cues with more on screen at once than two lines hold
  size_t shortOfFairShare;              // kept off by a known limit of convert's
  size_t lateBesideCuesMovedToZero;     // late by another
};

void PrintTo(const Screen& row, std::ostream* out) {
  *out << row.name;
}

// "START END TEXT" lines of a .cues file beside a source, times in ms; "#" lines are comments.
std::vector<viewer::SourceCue> ReadCueFile(const fs::path& path) {
  std::vector<viewer::SourceCue> cues;
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);) {
    if (line.empty() || line.starts_with('#')) continue;
    viewer::SourceCue cue;
    const char* end = line.data() + line.size();
    const char* afterStart = std::from_chars(line.data(), end, cue.startMs).ptr;
    const char* afterEnd = std::from_chars(afterStart + 1, end, cue.endMs).ptr;
    cue.text.assign(afterEnd + 1, end);
    cues.push_back(std::move(cue));
  }
  return cues;
}

size_t CountOf(const std::vector<std::string>& lines, std::string_view part) {
  return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [part](const auto& line) {
    return line.find(part) != std::string::npos;
  }));
}

// A fixture file's crowded cues, from the "# crowded: N" line of its .cues file.
size_t CrowdedIn(const fs::path& source) {
  std::ifstream file(fs::path(source).replace_extension(".cues"));
  constexpr std::string_view heading = "# crowded: ";
  for (std::string line; std::getline(file, line);)
    if (line.starts_with(heading)) return std::stoul(line.substr(heading.size()));
  return 0;
}

std::vector<Screen> Screens() {
  std::vector<Screen> screens;
  for (const auto& entry : fs::directory_iterator(KESTROVA_PREP_FIXTURES)) {
    if (entry.path().extension() == ".cues") continue;
    screens.push_back({"File_" + TestName(entry.path().filename().string()),
                       prep_test::ReadFile(entry.path()),
                       ReadCueFile(fs::path(entry.path()).replace_extension(".cues")),
                       CrowdedIn(entry.path()), 0, 0});
  }
  for (const prep_test::FixtureText& fixture : prep_test::FixtureTexts())
    screens.push_back({std::string("Text_") + fixture.name, fixture.text,
                       viewer::ReadSourceFile(fixture.text, 25).cues, fixture.crowded,
                       fixture.shortOfFairShare, fixture.lateBesideCuesMovedToZero});
  return screens;
}

// The rate convert names in the reader's command line that ends its report.
int32_t ReaderRate(const std::string& report) {
  int32_t rate = 0;
  const size_t space = report.find_last_of(' ');
  std::from_chars(report.data() + space + 1, report.data() + report.size(), rate);
  return rate;
}

class ConvertedScreens : public testing::TestWithParam<Screen> {};

TEST_P(ConvertedScreens, ShowEveryCueOnTimeWholeAndInItsLetters) {
  const Screen& row = GetParam();
  ASSERT_FALSE(row.cues.empty());
  std::string written;
  std::ostringstream report;
  ConvertRequest request;
  request.input = row.name;
  ASSERT_EQ(ConvertInMemory(row.source, request, written, report), 0) << report.str();
  const viewer::ScreenView view = viewer::ViewScreen(row.cues, written, ReaderRate(report.str()));
  const viewer::Verdict verdict = viewer::CheckProperties(row.cues, view);
  std::string faults;
  for (const std::string& fault : verdict.faults) faults += fault + "\n";
  // The faults of convert's known limits are time short on screen and a late appearance, and
  // no other.
  EXPECT_EQ(verdict.faults.size(), row.shortOfFairShare + row.lateBesideCuesMovedToZero)
      << faults << report.str();
  EXPECT_EQ(CountOf(verdict.faults, ": on screen for "), row.shortOfFairShare) << faults;
  EXPECT_EQ(CountOf(verdict.faults, " ms after its start"), row.lateBesideCuesMovedToZero)
      << faults;
  // What the two lines cannot hold is said, never passed over.
  const auto crowded = std::count_if(view.cues.begin(), view.cues.end(), [](const auto& cue) {
    return cue.limit == viewer::Limit::crowded || cue.limit == viewer::Limit::crowdedFromStart;
  });
  EXPECT_EQ(static_cast<size_t>(crowded), row.crowded);
  EXPECT_EQ(static_cast<size_t>(crowded), CountOf(verdict.notes, "two lines hold"));
}

INSTANTIATE_TEST_SUITE_P(Sources, ConvertedScreens, testing::ValuesIn(Screens()), RowName());

// The viewer reads its cues itself: of the files written in UTF-8, the cues it reads are those
// that the file's .cues says a viewer should see.
std::vector<Screen> Utf8Files() {
  std::vector<Screen> files = Screens();
  std::erase_if(files, [](const Screen& row) {
    return !row.name.starts_with("File_") || row.name.find("_cp125") != std::string::npos;
  });
  return files;
}

class FixtureFiles : public testing::TestWithParam<Screen> {};

TEST_P(FixtureFiles, AreReadByTheViewerAsTheirCueFilesSay) {
  const viewer::SourceFile read = viewer::ReadSourceFile(GetParam().source, 25);
  EXPECT_EQ(read.doubtfulLines, 0u);
  ASSERT_EQ(read.cues.size(), GetParam().cues.size());
  for (size_t i = 0; i < read.cues.size(); ++i) {
    const viewer::SourceCue& expected = GetParam().cues[i];
    EXPECT_EQ(read.cues[i].startMs, expected.startMs) << "cue " << i + 1;
    EXPECT_EQ(read.cues[i].endMs, expected.endMs) << "cue " << i + 1;
    EXPECT_EQ(read.cues[i].text, expected.text) << "cue " << i + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Utf8, FixtureFiles, testing::ValuesIn(Utf8Files()), RowName());

}  // namespace
