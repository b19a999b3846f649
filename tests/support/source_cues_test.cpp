#include "support/source_cues.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/row_name.h"

namespace {

struct SourceRow {
  const char* name;
  std::string file;
  int32_t frameRate;
  std::vector<std::string> cues;  // "START END TEXT", times in ms
  size_t doubtfulLines;
};

void PrintTo(const SourceRow& row, std::ostream* out) {
  *out << row.name;
}

const SourceRow sourceRows[] = {
    {"SubRip blocks with tags",
     "1\r\n00:00:01,000 --> 00:00:02,500\r\n<i>Hello</i> there\r\nsecond <b>line</b>\r\n\r\n"
     "2\r\n00:00:04,000 --> 00:00:06,000 X1:100\r\n{\\an8}On top\r\n",
     25,
     {"1000 2500 Hello there|second line", "4000 6000 On top"},
     0},
    {"SubRip number right above the next time line",
     "1\n00:00:01,000 --> 00:00:02,000\nOne\n2\n00:00:03,000 --> 00:00:04,000\nTwo\n1984\n\n",
     25,
     {"1000 2000 One", "3000 4000 Two|1984"},
     0},
    {"SubRip time forms",
     "00:00:01 --> 00:00:02\nA\n\n00:00:03,5 --> 00:00:04,25\nB\n\n-00:00:01.000 --> 00:02.125\nC\n"
     "\n100:00:00,0009 --> 100:00:01,000\nD\n",
     25,
     {"1000 2000 A", "3500 4250 B", "-1000 2125 C", "360000000 360001000 D"},
     0},
    {"SubRip time lines not read",
     "00:00:01,000 --> 00:61:00,000\nMinutes\n\n0:0:1 --> 0:0:2\nShort fields\n\n"
     "00:00:05,000 --> 00:00:06,000\nRead\n",
     25,
     {"1000 2000 Short fields", "5000 6000 Read"},
     1},
    {"SubRip arrow in a line of text",
     "00:00:01,000 --> 00:00:02,000\nGo --> there\nnow -->\n00:00:03 --> 00:0x:04\n2.5 --> 3\n",
     25,
     {"1000 2000 Go --> there|now -->|00:00:03 --> 00:0x:04|2.5 --> 3"},
     0},
    {"SubRip bars, tabs and control characters",
     "00:00:01,000 --> 00:00:02,000\na|b\tc\x01"
     "d\xC2\x85"
     "e\n\t \n",
     25,
     {"1000 2000 a\xC2\xA6"
      "b cde"},
     0},
    {"SubRip with a MicroDVD line",
     "00:00:01,000 --> 00:00:02,000\nOne\n{50}{75}Two\n",
     25,
     {"1000 2000 One|{50}{75}Two"},
     0},
    {"MicroDVD with a SubRip line",
     "{0}{25}One\n00:00:01,000 --> 00:00:02,000\n{50}{75}Two\n",
     25,
     {"0 1000 One", "2000 3000 Two"},
     0},
    {"WebVTT header, blocks, identifiers and markup",
     "WEBVTT - film\nKind: captions\n\nNOTE a comment\nthat runs on\n\nintro\n"
     "00:01.000 --> 00:02.500 align:start\n<v Roger>Hello &amp; welcome</v>\n"
     "<c.yellow>to the</c> <ruby>漢<rt>kan</rt></ruby>字\nword\n"
     "00:00:03.000 --> 00:00:04.000\nKaraoke <00:00:03.500>word &lt;3 "
     "&#233;&#x263A;&#x85;&#xD800;\n00:00:05.000 --> 00:00:06.000\n&; &#; &#x; &bogus; "
     "&#12345678;\n",
     25,
     {"1000 2500 Hello & welcome|to the 漢字|word", "3000 4000 Karaoke word <3 é☺\xEF\xBF\xBD",
      "5000 6000 &; &#; &#x; &bogus; &#12345678;"},
     0},
    {"WebVTT time line in the header block",
     "WEBVTT\n00:00:01.000 --> 00:00:02.000\nEarly\n",
     25,
     {"1000 2000 Early"},
     0},
    {"MicroDVD at its header's rate",
     "{1}{1}23.976\n{100}{150}{y:i}Hello|/there\n{24}{48}{c:$0000FF}Blue {s:12}text|two\n"
     "{6000} {6100}  Spaced\nnot a cue\n{689}{705}\n",
     25,
     {"4171 6256 Hello|there", "1001 2002 Blue text|two", "250250 254421 Spaced", "28737 29404 "},
     0},
    {"MicroDVD without a header, at the reader's rate",
     "{0}{25}One\n{30}{-5}Two\n",
     10,
     {"0 2500 One", "3000 -500 Two"},
     0},
    {"MicroDVD with a stray brace and a tenth in its header",
     "{1}{0}}12.5\n{25}{50}First\n",
     25,
     {"2000 4000 First"},
     0},
    {"MicroDVD header of no rate", "{0}{1}0\n{25}{50}First\n", 25, {"1000 2000 First"}, 1},
    {"MicroDVD rate line below the first line of frames",
     "{689}{705}\n{1}{1}23.976\n{100}{150}Hello\n",
     25,
     {"27560 28200 ", "40 40 23.976", "4000 6000 Hello"},
     1},
    {"MicroDVD frames and rates not read",
     "{1}{1}23.97\n{$10}{20}Hex\n{-0x10}{20}Hex\n{DEFAULT}{}Style\n{170}{}Empty end\n"
     "{4029}{n8}Letters\n{88}{0000000000000000000}Zeros\n{10}{20}Ten\n",
     25,
     {"6800 11800 Empty end", "400 800 Ten"},
     4},
    {"MicroDVD digits at frame 0 without an end frame: a cue, not a rate",
     "{0}{}01\n{1}{ }2\n{100}{125}Later\n",
     25,
     {"0 1000 01", "40 4000 2", "4000 5000 Later"},
     0},
    {"MicroDVD cue without an end frame above a cue without text",
     "{0}{}x\n{344}{705}{y:i}\n{100}{150}more\n",
     25,
     {"0 4000 x", "13760 28200 ", "4000 6000 more"},
     0},
    {"SubRip times with one-digit minutes and seconds",
     "1\n0:0:0.0 --> 0:0:0.570\nHi\n\n2\n0:1:5,5 --> 0:01:07,25\nThere\n",
     25,
     {"0 570 Hi", "65500 67250 There"},
     0},
};

class SourceFiles : public testing::TestWithParam<SourceRow> {};

TEST_P(SourceFiles, AreReadAsAViewerSeesThem) {
  const viewer::SourceFile read = viewer::ReadSourceFile(GetParam().file, GetParam().frameRate);
  std::vector<std::string> cues;
  for (const viewer::SourceCue& cue : read.cues)
    cues.push_back(std::to_string(cue.startMs) + " " + std::to_string(cue.endMs) + " " + cue.text);
  EXPECT_EQ(cues, GetParam().cues);
  EXPECT_EQ(read.doubtfulLines, GetParam().doubtfulLines);
}

INSTANTIATE_TEST_SUITE_P(Table, SourceFiles, testing::ValuesIn(sourceRows), RowName());

}  // namespace
