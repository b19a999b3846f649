// convert over the fixtures, in every encoding and with every line end: the entries it writes,
// the report it gives, and a file the reader opens.

#include <gtest/gtest.h>

#include <sstream>

#include "fixture_texts.h"
#include "prep/convert_command.h"
#include "prep_fixtures.h"

namespace {

struct ConversionCase {
  prep_test::FixtureText fixture;
  prep_test::Variant variant;
};

std::vector<ConversionCase> ConversionCases() {
  std::vector<ConversionCase> cases;
  for (const prep_test::FixtureText& fixture : prep_test::FixtureTexts())
    for (const prep_test::Variant& variant : prep_test::AllVariants())
      cases.push_back({fixture, variant});
  return cases;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class ConvertingFixtures : public testing::TestWithParam<ConversionCase> {};

TEST_P(ConvertingFixtures, WriteTheEntriesAndReportWhatChanged) {
  const prep_test::FixtureText& fixture = GetParam().fixture;
  ConvertRequest request;
  request.input = "film.srt";
  request.measureWidths = false;
  std::string written;
  std::ostringstream report;
  ASSERT_EQ(ConvertInMemory(prep_test::Encoded(fixture.text, GetParam().variant), request, written,
                            report),
            0)
      << report.str();
  EXPECT_EQ(Lines(written), fixture.entries) << report.str();
  for (const std::string& line : fixture.report)
    EXPECT_NE(report.str().find(line), std::string::npos) << "missing: " << line << "\nin:\n"
                                                          << report.str();
  EXPECT_TRUE(
      report.str().ends_with("kestrova memory.sub " + std::to_string(fixture.readerRate) + "\n"))
      << report.str();
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ConvertingFixtures, testing::ValuesIn(ConversionCases()),
                         [](const auto& info) {
                           return std::string(info.param.fixture.name) + info.param.variant.name;
                         });

}  // namespace
