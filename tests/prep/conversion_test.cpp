#include "prep/conversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <tuple>

#include "fixture_texts.h"
#include "prep_fixtures.h"
#include "support/row_name.h"

namespace {

using prep_test::FixtureText;
using prep_test::Variant;

std::vector<std::string> LinesOf(const std::string& output) {
  std::vector<std::string> lines;
  std::istringstream stream(output);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

bool Holds(const std::vector<std::string>& report, const std::string& line) {
  return std::find(report.begin(), report.end(), line) != report.end();
}

std::string Joined(const std::vector<std::string>& report) {
  std::string all;
  for (const std::string& line : report) all += "\n  " + line;
  return all;
}

Conversion Converted(std::string_view bytes, const ConversionOptions& options = {}) {
  Conversion conversion;
  std::string error;
  EXPECT_TRUE(ConvertSubtitles(bytes, options, conversion, error)) << error;
  return conversion;
}

class ConvertingFixtures : public testing::TestWithParam<std::tuple<FixtureText, Variant>> {
 protected:
  const FixtureText& fixture = std::get<0>(GetParam());
  const Variant& variant = std::get<1>(GetParam());
  const std::string bytes = prep_test::Encoded(fixture.text, variant);
};

TEST_P(ConvertingFixtures, WriteTheEntriesAndReportWhatWasDropped) {
  const Conversion conversion = Converted(bytes);
  EXPECT_EQ(LinesOf(WrittenText(conversion)), fixture.entries);
  for (const std::string& line : fixture.report) {
    EXPECT_TRUE(Holds(conversion.report, line))
        << "missing \"" << line << "\" in" << Joined(conversion.report);
  }
  if (variant.encoding != prep_test::Encoding::utf8) {
    EXPECT_TRUE(Holds(conversion.report, "dropped 1 byte-order mark, at line 1"))
        << Joined(conversion.report);
  }
  EXPECT_EQ(conversion.readerRate, fixture.readerRate);
}

// Whatever convert writes, the reader opens, with one entry for each cue that has text.
TEST_P(ConvertingFixtures, WriteWhatTheReaderOpens) {
  const auto folder =
      prep_test::FreshFolder(testing::UnitTest::GetInstance()->current_test_info()->name());
  prep_test::WriteFile(folder / "film.sub", WrittenText(Converted(bytes)));
  const prep_test::Loaded loaded = prep_test::LoadAsReader(folder / "film.sub");
  EXPECT_TRUE(loaded.opens);
  EXPECT_EQ(loaded.entries, fixture.entries);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ConvertingFixtures,
                         testing::Combine(testing::ValuesIn(prep_test::FixtureTexts()),
                                          testing::ValuesIn(prep_test::AllVariants())),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::get<1>(info.param).name;
                         });

struct CodePageCase {
  const char* name;
  std::string bytes;
  const char* from;
  std::vector<std::string> entries;
  const char* reencoded;
};

const CodePageCase codePageCases[] = {
    {"Czech1250",
     "1\r\n00:00:01,000 --> 00:00:02,500\r\nP\xf8\xedli\x9a \x9elu\x9dou\xe8k\xfd k\xf9\xf2 "
     "\xfap\xecl "
     "\xef\xe1\x62\x65lsk\xe9 \xf3\x64y.\r\n\r\n2\r\n00:00:04,000 --> 00:00:05,500\r\n\xd8\x65kl "
     "jsem, "
     "\x9e\x65 p\xf8ijdu z\xedtra ve\xe8\x65r.\r\n",
     "",
     {"{25}{63}Příliš žluťoučký kůň úpěl ďábelské ódy.",
      "{100}{138}Řekl jsem, že přijdu zítra večer."},
     "re-encoded 2 lines from WINDOWS-1250 to UTF-8, the first at line 3"},
    {"Czech1250Named",
     "{1}{25}P\xf8\xedli\x9a \x9elu\x9dou\xe8k\xfd k\xf9\xf2\n",
     "CP1250",
     {"{1}{25}Příliš žluťoučký kůň"},
     "re-encoded 1 line from CP1250 to UTF-8, at line 1"},
    {"Russian1251",
     "1\n00:00:01,000 --> 00:00:02,500\n\xd1\xfa\xe5\xf8\xfc \xe6\xe5 \xe5\xf9\xb8 "
     "\xfd\xf2\xe8\xf5 "
     "\xec\xff\xe3\xea\xe8\xf5 \xf4\xf0\xe0\xed\xf6\xf3\xe7\xf1\xea\xe8\xf5 "
     "\xe1\xf3\xeb\xee\xea.\n\n2\n"
     "00:00:04,000 --> 00:00:05,500\n\xc4\xe0 \xe2\xfb\xef\xe5\xe9 \xf7\xe0\xfe, "
     "\xef\xee\xe6\xe0\xeb\xf3\xe9\xf1\xf2\xe0.\n",
     "",
     {"{25}{63}Съешь же ещё этих мягких французских булок.", "{100}{138}Да выпей чаю, пожалуйста."},
     "re-encoded 2 lines from WINDOWS-1251 to UTF-8, the first at line 3"},
    {"French1252",
     "1\r00:00:01,000 --> 00:00:02,500\rVoil\xe0 o\xf9 se trouve le caf\xe9 de la gare.\r\r2\r"
     "00:00:04,000 --> 00:00:05,500\r\xc7\x61 d\xe9\xe7oit, mais l'\xe9t\xe9 reviendra bient\xf4t.",
     "",
     {"{25}{63}Voilà où se trouve le café de la gare.",
      "{100}{138}Ça déçoit, mais l'été reviendra bientôt."},
     "re-encoded 2 lines from WINDOWS-1252 to UTF-8, the first at line 3"},
    {"ChineseGbk",
     "1\r\n00:00:01,000 --> "
     "00:00:02,500\r\n\xce\xd2\xc3\xc7\xc3\xf7\xcc\xec\xd4\xe7\xc9\xcf\xd4\xda\xbb"
     "\xf0\xb3\xb5\xd5\xbe\xbc\xfb\xc3\xe6\xb0\xc9\xa1\xa3\r\n\r\n2\r\n00:00:04,000 --> "
     "00:00:05,500\r\n"
     "\xd5\xe2\xb2\xbf\xb5\xe7\xd3\xb0\xb5\xc4\xd7\xd6\xc4\xbb\xb7\xad\xd2\xeb\xb5\xc3\xba\xdc\xba"
     "\xc3"
     "\xa1\xa3\r\n",
     "",
     {"{25}{63}我们明天早上在火车站见面吧。", "{100}{138}这部电影的字幕翻译得很好。"},
     "re-encoded 2 lines from GB18030 to UTF-8, the first at line 3"},
};

class ConvertingCodePages : public testing::TestWithParam<CodePageCase> {};

TEST_P(ConvertingCodePages, ReencodeTheTextToUtf8) {
  ConversionOptions options;
  options.fromCodePage = GetParam().from;
  const Conversion conversion = Converted(GetParam().bytes, options);
  EXPECT_EQ(LinesOf(WrittenText(conversion)), GetParam().entries);
  EXPECT_TRUE(Holds(conversion.report, GetParam().reencoded)) << Joined(conversion.report);
}

INSTANTIATE_TEST_SUITE_P(CodePages, ConvertingCodePages, testing::ValuesIn(codePageCases),
                         RowName());

struct RefusedCase {
  const char* name;
  const char* bytes;
  const char* from;
  const char* error;
};

const RefusedCase refusedCases[] = {
    {"PlainProse", "Just some words\nand more words\n", "",
     "not a SubRip, WebVTT or MicroDVD file"},
    {"Empty", "", "", "not a SubRip, WebVTT or MicroDVD file"},
    {"UnknownCodePage", "{1}{2}caf\xe9\n", "NO-SUCH-PAGE", "unknown code page \"NO-SUCH-PAGE\""},
};

class RefusingInput : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusingInput, SaysWhy) {
  ConversionOptions options;
  options.fromCodePage = GetParam().from;
  Conversion conversion;
  std::string error;
  EXPECT_FALSE(ConvertSubtitles(GetParam().bytes, options, conversion, error));
  EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Inputs, RefusingInput, testing::ValuesIn(refusedCases), RowName());

std::string SubRipCues(int count, std::string_view text) {
  std::string file;
  for (int i = 0; i < count; ++i) {
    file += std::to_string(i + 1) + "\n00:00:" + std::to_string(10 + i % 40) +
            ",000 --> 00:01:00,000\n" + std::string(text) + "\n\n";
  }
  return file;
}

TEST(ConvertingLimits, SaysWhatTheReaderCutsAndNeverReads) {
  const auto folder = prep_test::FreshFolder("limits");
  const Conversion conversion = Converted(SubRipCues(8200, std::string(130, 't')));
  EXPECT_TRUE(Holds(conversion.report,
                    "longer than 111 bytes, cut by the reader: 8200 entries, the first at line 2"))
      << Joined(conversion.report);
  EXPECT_TRUE(
      Holds(conversion.report, "only the first 8191 of 8200 entries are read by the reader"));
  prep_test::WriteFile(folder / "film.sub", WrittenText(conversion));
  const prep_test::Loaded loaded = prep_test::LoadAsReader(folder / "film.sub");
  ASSERT_TRUE(loaded.opens);
  EXPECT_EQ(loaded.entries.size(), 8191u);
}

TEST(ConvertingRates, TakesFramesFromTimesAtTheGivenRate) {
  ConversionOptions options;
  options.frameRate = 30;
  options.frameRateGiven = true;
  const Conversion conversion = Converted("1\n00:00:01,017 --> 00:00:02,983\nx\n", options);
  EXPECT_EQ(LinesOf(WrittenText(conversion)), std::vector<std::string>{"{31}{89}x"});
  EXPECT_TRUE(Holds(conversion.report, "frames from the times at 30 fps"));
  EXPECT_EQ(conversion.readerRate, 30);
}

}  // namespace
