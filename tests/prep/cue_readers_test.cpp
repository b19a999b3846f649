#include "prep/parse/cue_readers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "prep/parse/timestamp.h"
#include "support/row_name.h"

namespace {

struct FormatRow {
  const char* name;
  std::string text;
  SubtitleFormat format;
};

// The bulk of the lines decides, not the first one: a WEBVTT opening loses to two MicroDVD lines,
// and one MicroDVD line loses to two time lines. Text without any cue line, be it a thousand bare
// line feeds, comes out as none.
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

// Counted over several cores in shares of whole lines: every line once, whatever its ends.
TEST(Formats, AreCountedInEveryLineOfALargeFile) {
  constexpr uint64_t pairs = 250000;
  std::string text;
  // Even and odd pairs together bring three line ends, \r\n, \n and a lone \r, and blanks before
  // the brace. At 40 bytes a pair the text comes to 10,000,007 bytes with the last line, above the
  // 9 MiB asserted below.
  for (uint64_t i = 0; i < pairs; ++i)
    text += i % 2 == 0 ? "{1}{2}x\r\n00:00:01,000 --> 00:00:02,000\r\n"
                       : "  {1}{2}y\n00:00:01,000 --> 00:00:02,000\r";
  // This line has no line end and puts MicroDVD one ahead, 250,001 lines to 250,000 time lines, so
  // losing it would show in the counts.
  text += "{3}{4}z";
  ASSERT_GT(text.size(), size_t{9} << 20);
  const FormatDecision decision = DecideFormat(text);
  EXPECT_EQ(decision.format, SubtitleFormat::microDvd);
  EXPECT_EQ(decision.cueLines, static_cast<size_t>(std::count(text.begin(), text.end(), '}')) / 2);
  EXPECT_EQ(TimeLineCount(text), static_cast<uint64_t>(std::count(text.begin(), text.end(), '>')));
}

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

struct BlockRow {
  const char* name;
  const char* text;
  std::vector<std::string> cueTexts;
};

const BlockRow blockRows[] = {
    {"Time line under the header",
     "WEBVTT\nKind: captions\n00:01.000 --> 00:02.000\nEarly\n",
     {"Early"}},
    {"Time line under a comment holding an arrow",
     "WEBVTT\n\nNOTE a --> b\n'02\n00:01.000 --> 00:03.000\ngreen\n",
     {"green"}},
    {"Time line under a comment's first line",
     "WEBVTT\n\nNOTE hi\n00:01.000 --> 00:02.000\nText\n",
     {"Text"}},
    {"Time line under a style",
     "WEBVTT\n\nSTYLE\n::cue { color: red }\n00:01.000 --> 00:02.000\nText\n",
     {"Text"}},
    {"Comment ended by a blank line",
     "WEBVTT\n\nNOTE\nsome words\n\n00:01.000 --> 00:02.000\nText\n",
     {"Text"}},
};

class WebVttBlocks : public testing::TestWithParam<BlockRow> {};

TEST_P(WebVttBlocks, EndAtATimeLine) {
  const std::string text = GetParam().text;
  const CueList list = ReadWebVtt(text, 0);
  std::vector<std::string> texts;
  for (const Cue& cue : list.cues) texts.push_back(TextOf(text, cue));
  EXPECT_EQ(texts, GetParam().cueTexts);
}

INSTANTIATE_TEST_SUITE_P(Table, WebVttBlocks, testing::ValuesIn(blockRows), RowName());

TEST(SubRipReader, TellsACueNumberFromANumberSpoken) {
  const std::string text =
      "1\n00:00:01,000 --> 00:00:02,000\nThe year was\n1984\n2\n00:00:03,000 --> 00:00:04,000\n"
      "Next\n";
  const CueList list = ReadSubRip(text, 0);
  ASSERT_EQ(list.cues.size(), 2u);
  // The 2 directly above the time line is the cue number, while the 1984 before it stays speech.
  // The count of two below is the 1 and the 2.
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
  // The dropped cue's text goes with it and is not reported a second time as unreadable.
  EXPECT_EQ(list.findings[FindingKind::unreadableLine].count, 0u);
}

TEST(SubRipReader, NamesTheFirstLineOfEachKind) {
  const std::string text = "1\n00:00:01,000 --> 00:00:02,000\nA\n\nstray\n\nmore\nstray\n";
  const CueList list = ReadSubRip(text, 0);
  EXPECT_EQ(list.findings[FindingKind::unreadableLine].count, 3u);
  EXPECT_EQ(list.findings[FindingKind::unreadableLine].firstLine, 5u);
}

// A file large enough to be read in parts on several cores, each part starting at a stray line
// after an empty one: it reads as it would in one piece, the stray lines before the first cue
// header lines and every later one unreadable, lines and offsets counted from the file's start.
TEST(SubRipReader, ReadsALargeFileAsOnePiece) {
  constexpr int units = 140000;
  std::string text = "Subtitles by nobody\r\n\r\nstray\r\n";
  struct Expected {
    uint64_t line;
    size_t textOffset;
  };
  std::vector<Expected> expected;
  uint64_t line = 4;
  for (int i = 0; i < units; ++i) {
    const std::string number = std::to_string(i + 1) + (i % 2 == 0 ? "\r\n" : "\n");
    const std::string times =
        i % 3 == 0 ? "00:00:01,000 --> 00:00:02,000\n" : "00:00:01,000 --> 00:00:02,000\r\n";
    text += number + times;
    expected.push_back({line + 1, text.size()});
    text += "Text of cue " + std::to_string(i) + "\r\n1984\n";
    if (i % 1000 == 7) text += "99:99:99,000 --> 00:00:07,000\nskipped\n";
    text += "\r\nstray\r\n";
    line += 6 + (i % 1000 == 7 ? 2 : 0);
  }
  text += "last words";
  ASSERT_GT(text.size(), size_t{9} << 20);
  const CueList list = ReadSubRip(text, 0);
  ASSERT_EQ(list.cues.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(list.LineOf(list.cues[i]), expected[i].line) << i;
    ASSERT_EQ(list.cues[i].textOffset, expected[i].textOffset) << i;
    ASSERT_EQ(TextOf(text, list.cues[i]), "Text of cue " + std::to_string(i) + "\r\n1984") << i;
  }
  using Found = std::pair<uint64_t, uint64_t>;  // how many, and the first line
  const auto found = [&](FindingKind kind) {
    return Found(list.findings[kind].count, list.findings[kind].firstLine);
  };
  EXPECT_EQ(found(FindingKind::headerLine), Found(2, 1));
  EXPECT_EQ(found(FindingKind::blankLine), Found(units + 1, 2));
  EXPECT_EQ(found(FindingKind::cueNumber), Found(units, 4));
  EXPECT_EQ(found(FindingKind::unreadableLine), Found(units + 1, 9));
  EXPECT_EQ(found(FindingKind::outOfRange), Found(units / 1000, 50));
  LineEnds ends;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n')
      ++(i > 0 && text[i - 1] == '\r' ? ends.carriageReturnLineFeeds : ends.lineFeeds);
  }
  EXPECT_EQ(list.lineEnds.lineFeeds, ends.lineFeeds);
  EXPECT_EQ(list.lineEnds.carriageReturnLineFeeds, ends.carriageReturnLineFeeds);
  EXPECT_EQ(list.lineEnds.carriageReturns, 0u);
  EXPECT_FALSE(list.lineEnds.finalNewline);
}

TEST(MicroDvdReader, ReadsTheRateHeaderByTheOneDefinition) {
  Rate rate;
  EXPECT_TRUE(IsRateHeader(1, 1, "23.976", rate));
  EXPECT_EQ(rate, (Rate{24000, 1001}));
  EXPECT_TRUE(IsRateHeader(0, 1, "}25", rate));
  EXPECT_FALSE(IsRateHeader(-3, 1, "25", rate));
  EXPECT_FALSE(IsRateHeader(1, 1, "Hello", rate));
  // The first line fails for its start frame of -3, and {1}{1}25 on the second comes too late to
  // be a header, so both stay cues.
  const CueList list = ReadMicroDvd("{-3}{1}25\n{1}{1}25\n", 0);
  EXPECT_EQ(list.cues.size(), 2u);
  EXPECT_FALSE(list.hasHeaderRate);
}

TEST(MicroDvdReader, CallsANumberTooLargeOutOfRange) {
  // 2147483648 is one more than a signed 32-bit number holds; letters in a group make the line
  // unreadable instead.
  const CueList list = ReadMicroDvd("{0}{2147483648}x\n{0}{abc}y\n{5}{6}z\n", 0);
  ASSERT_EQ(list.cues.size(), 1u);
  EXPECT_EQ(list.findings[FindingKind::outOfRange].firstLine, 1u);
  EXPECT_EQ(list.findings[FindingKind::unreadableLine].firstLine, 2u);
}

}  // namespace
