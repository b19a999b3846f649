// The sheet of a large file, laid out in chunks on the cores to spare as the reader file is: a
// row for each line convert writes, in order, at the label of the line's start frame and with
// the lines the window draws of its text.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "prep/convert/convert_command.h"
#include "presentation/display_lines.h"
#include "presentation/time_label.h"
#include "sheet_rows.h"
#include "subtitles/subtitle_loader.h"
#include "support/row_name.h"

namespace {

// Cues 3 s long every 4 s, every fifth two cues at once, every eleventh too long for one entry.
std::string LargeSubRip(int cueCount) {
  std::string file;
  char times[64];
  for (int i = 0; i < cueCount; ++i) {
    const int ms = i * 4000;
    const int end = ms + (i % 5 == 0 ? 5000 : 3000);
    std::snprintf(times, sizeof times, "%02d:%02d:%02d,000 --> %02d:%02d:%02d,000\n", ms / 3600000,
                  ms / 60000 % 60, ms / 1000 % 60, end / 3600000, end / 60000 % 60,
                  end / 1000 % 60);
    const std::string text = i % 11 == 5 ? std::string(150, 'w') + " " + std::to_string(i)
                                         : "Cue " + std::to_string(i) + "\nand <its> & line";
    file += std::to_string(i + 1) + "\n" + times + text + "\n\n";
  }
  return file;
}

std::string Converted(const std::string& file, Product product) {
  ConvertRequest request;
  request.product = product;
  request.input = "film.srt";
  request.measureWidths = false;
  request.allEntries = true;
  std::string written;
  std::ostringstream report;
  EXPECT_EQ(ConvertInMemory(file, request, written, report), 0) << report.str();
  return written;
}

TEST(SheetsOfLargeFiles, HoldARowForEachLineWrittenAtItsLabelAndInItsDrawnLines) {
  const std::string file = LargeSubRip(10000);
  const std::string readerFile = Converted(file, Product::readerFile);
  const std::vector<SheetRow> rows = SheetRows(Converted(file, Product::sheet));
  std::istringstream lines(readerFile);
  size_t count = 0, split = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    SubtitleEntry entry;
    ASSERT_TRUE(CheckLine(line, entry)) << line;
    ASSERT_LT(count, rows.size());
    const DisplayLines drawn = DrawnLines(EntryText(entry));
    EXPECT_EQ(rows[count].label, AsView(FormatPosition(entry.startFrame, 25))) << line;
    EXPECT_EQ(rows[count].lineOne, drawn.one) << line;
    EXPECT_EQ(rows[count].lineTwo, drawn.two) << line;
    split += rows[count].mark.starts_with("part ");
  }
  EXPECT_EQ(rows.size(), count);
  EXPECT_GT(count, 10000u);
  EXPECT_EQ(split, 2u * 909);  // each long cue in two parts
}

// An entry's length in seconds, to the hundredth, halves rounded up.
struct LengthCase {
  const char* name;
  const char* fps;
  std::string_view line;  // a MicroDVD line, its frames kept
  std::string_view seconds;
};

const LengthCase lengthCases[] = {
    {"OneFrameAt24", "24", "{0}{1}a\n", "0.04"},
    {"ThreeFramesAt24HalfUp", "24", "{0}{3}a\n", "0.13"},
    {"ASecondAt24", "24", "{10}{34}a\n", "1.00"},
    {"ThirtySevenFramesAt25", "25", "{0}{37}a\n", "1.48"},
    {"TwoFramesAt30", "30", "{0}{2}a\n", "0.07"},
    {"AnHourAt25", "25", "{0}{90000}a\n", "3600.00"},
    {"SixtyOneFramesAt1", "1", "{0}{61}a\n", "61.00"},
};

class SheetLengths : public testing::TestWithParam<LengthCase> {};

TEST_P(SheetLengths, AreSecondsToTheHundredth) {
  ConvertRequest request;
  request.product = Product::sheet;
  request.input = "film.sub";
  request.measureWidths = false;
  request.timing.readerRate = std::stoi(GetParam().fps);
  std::string page;
  std::ostringstream report;
  ASSERT_EQ(ConvertInMemory(GetParam().line, request, page, report), 0) << report.str();
  const std::vector<SheetRow> rows = SheetRows(page);
  ASSERT_EQ(rows.size(), 1u) << page;
  EXPECT_EQ(rows[0].seconds, GetParam().seconds);
}

INSTANTIATE_TEST_SUITE_P(Entries, SheetLengths, testing::ValuesIn(lengthCases), RowName());

}  // namespace
