// What a viewer sees of convert's files: the reader's own scheduler replayed over them and held
// against the cues of the source.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "prep/conversion.h"
#include "support/row_name.h"
#include "support/viewer.h"

namespace {

struct ScreenCase {
  const char* name;
  std::string source;
  std::vector<viewer::SourceCue> cues;  // as a viewer should see them
};

void PrintTo(const ScreenCase& row, std::ostream* out) {
  *out << row.name;
}

const ScreenCase screenCases[] = {
    {"SubRip, cues back to back and off the frames",
     "1\n00:00:01,234 --> 00:00:03,517\nWhere were you last night?\n\n"
     "2\n00:00:03,517 --> 00:00:05,901\nI waited.\nAt the station.\n\n"
     "3\n00:00:06,013 --> 00:00:08,250\n<i>Příliš žluťoučký kůň.</i>\n",
     {{1234, 3517, "Where were you last night?"},
      {3517, 5901, "I waited.|At the station."},
      {6013, 8250, "Příliš žluťoučký kůň."}}},
};

class ConvertedScreens : public testing::TestWithParam<ScreenCase> {};

TEST_P(ConvertedScreens, ShowEveryCueOnTimeWholeAndInItsLetters) {
  const ScreenCase& row = GetParam();
  Conversion conversion;
  std::string error;
  ASSERT_TRUE(ConvertSubtitles(row.source, ConversionOptions{}, conversion, error)) << error;
  const viewer::ScreenView view =
      viewer::ViewScreen(row.cues, WrittenText(conversion), conversion.readerRate);
  const viewer::Verdict verdict = viewer::CheckProperties(row.cues, view);
  std::string faults;
  for (const std::string& fault : verdict.faults) faults += fault + "\n";
  EXPECT_TRUE(verdict.holds) << faults;
}

INSTANTIATE_TEST_SUITE_P(Sources, ConvertedScreens, testing::ValuesIn(screenCases), RowName());

}  // namespace
