#include "prep/cue_readers.h"

#include <gtest/gtest.h>

#include <string>

#include "support/row_name.h"

namespace {

struct FormatRow {
  const char* name;
  std::string text;
  SubtitleFormat format;
};

const FormatRow formatRows[] = {
    {"SubRip", "1\n00:00:01,000 --> 00:00:02,000\nHi\n", SubtitleFormat::subRip},
    {"WebVTT", "WEBVTT\n\n00:01.000 --> 00:02.000\nHi\n", SubtitleFormat::webVtt},
    {"WebVTT after blank lines", "\n\nWEBVTT\n\n00:01.000 --> 00:02.000\nHi\n",
     SubtitleFormat::webVtt},
    {"MicroDVD", "{1}{25}Hi\n{30}{50}There\n", SubtitleFormat::microDvd},
    {"MicroDVD that begins WEBVTT", "WEBVTT\n{1}{25}Hi\n{30}{50}There\n", SubtitleFormat::microDvd},
    {"SubRip with a MicroDVD line",
     "{1}{2}x\n00:00:01,000 --> 00:00:02,000\nHi\n\n"
     "00:00:03,000 --> 00:00:04,000\nHo\n",
     SubtitleFormat::subRip},
    {"plain text", "Buy milk\n", SubtitleFormat::none},
    {"bare line feeds", std::string(1000, '\n'), SubtitleFormat::none},
};

class Formats : public testing::TestWithParam<FormatRow> {};

TEST_P(Formats, AreDecidedByWhatMostLinesAre) {
  EXPECT_EQ(DecideFormat(GetParam().text).format, GetParam().format);
}

INSTANTIATE_TEST_SUITE_P(Table, Formats, testing::ValuesIn(formatRows), RowName());

std::string TextOf(std::string_view text, const Cue& cue) {
  return std::string(text.substr(cue.textOffset, cue.textSize));
}

TEST(WebVttReader, TakesALineDirectlyAboveATimeLineAsText) {
  const std::string text =
      "WEBVTT\n\n00:01.000 --> 00:02.000\nFirst\nword\n00:03.000 --> 00:04.000\nSecond\n\n"
      "id\n00:05.000 --> 00:06.000\nThird\n";
  const CueList list = ReadWebVtt(text, 0);
  ASSERT_EQ(list.cues.size(), 3u);
  EXPECT_EQ(TextOf(text, list.cues[0]), "First\nword");
  EXPECT_EQ(TextOf(text, list.cues[1]), "Second");
  EXPECT_EQ(list.findings[FindingKind::cueNumber].count, 1u);
  EXPECT_EQ(list.findings[FindingKind::cueNumber].firstLine, 9u);
}

TEST(SubRipReader, TellsACueNumberFromANumberSpoken) {
  const std::string text =
      "1\n00:00:01,000 --> 00:00:02,000\nThe year was\n1984\n2\n00:00:03,000 --> 00:00:04,000\n"
      "Next\n";
  const CueList list = ReadSubRip(text, 0);
  ASSERT_EQ(list.cues.size(), 2u);
  EXPECT_EQ(TextOf(text, list.cues[0]), "The year was\n1984");
  EXPECT_EQ(list.findings[FindingKind::cueNumber].count, 2u);
}

TEST(SubRipReader, DropsACueWhoseTimeIsOutOfRangeWithItsText) {
  const std::string text =
      "1\n204963823041:13:02,065 --> 204963823041:13:03,000\nwrapped time\n\n"
      "2\n00:00:03,000 --> 00:00:04,000\nKept\n";
  const CueList list = ReadSubRip(text, 0);
  ASSERT_EQ(list.cues.size(), 1u);
  EXPECT_EQ(TextOf(text, list.cues[0]), "Kept");
  EXPECT_EQ(list.findings[FindingKind::outOfRange].count, 1u);
  EXPECT_EQ(list.findings[FindingKind::outOfRange].firstLine, 2u);
  EXPECT_EQ(list.findings[FindingKind::unreadableLine].count, 0u);
}

TEST(SubRipReader, NamesTheFirstLineOfEachKind) {
  const std::string text = "1\n00:00:01,000 --> 00:00:02,000\nA\n\nstray\n\nmore\nstray\n";
  const CueList list = ReadSubRip(text, 0);
  EXPECT_EQ(list.findings[FindingKind::unreadableLine].count, 3u);
  EXPECT_EQ(list.findings[FindingKind::unreadableLine].firstLine, 5u);
}

TEST(MicroDvdReader, ReadsTheRateHeaderByTheOneDefinition) {
  Rate rate;
  EXPECT_TRUE(IsRateHeader(1, 1, "23.976", rate));
  EXPECT_EQ(rate, (Rate{24000, 1001}));
  EXPECT_TRUE(IsRateHeader(0, 1, "}25", rate));
  EXPECT_FALSE(IsRateHeader(-3, 1, "25", rate));
  EXPECT_FALSE(IsRateHeader(1, 1, "Hello", rate));
  const CueList list = ReadMicroDvd("{-3}{1}25\n{1}{1}25\n", 0);
  EXPECT_EQ(list.cues.size(), 2u);
  EXPECT_FALSE(list.hasHeaderRate);
}

TEST(MicroDvdReader, CallsANumberTooLargeOutOfRange) {
  const CueList list = ReadMicroDvd("{0}{2147483648}x\n{0}{abc}y\n{5}{6}z\n", 0);
  ASSERT_EQ(list.cues.size(), 1u);
  EXPECT_EQ(list.findings[FindingKind::outOfRange].firstLine, 1u);
  EXPECT_EQ(list.findings[FindingKind::unreadableLine].firstLine, 2u);
}

}  // namespace
