#pragma once
// The defects found in real subtitle files, one small file each, written in UTF-8 with LF; the
// tests store them in every encoding and with every line end (prep_fixtures.h).

#include <string>
#include <vector>

namespace prep_test {

struct FixtureText {
  const char* name;
  const char* text;
  std::vector<std::string> entries;  // what convert writes, "{start}{end}text", at 25 fps
  std::vector<std::string> report;   // lines convert's report must hold
  int readerRate = 25;
};

inline const std::vector<FixtureText>& FixtureTexts() {
  static const std::vector<FixtureText> fixtures = {
      {"SubRipTagsAndLines",
       "1\n00:00:01,000 --> 00:00:02,500\n<i>Hello</i> there\nsecond <b>line</b>\n\n"
       "2\n00:00:04,000 --> 00:00:06,000\n<font color=\"#ffff00\">One</font>\ntwo\nthree\nfour\n",
       {"{25}{63}Hello there|second line", "{100}{150}One|two three four"},
       {"dropped 2 cue numbers or identifiers, the first at line 1",
        "dropped 1 blank line, at line 5"}},
      {"SubRipTimeForms",
       "1\n00:00:01 --> 00:00:02\nNo milliseconds\n\n"
       "2\n00:00:03,5 --> 00:00:04,25\nOne and two fraction digits\n\n"
       "3\n00:00:05.125 --> 00:00:06.000\nA point for the comma\n",
       {"{25}{50}No milliseconds", "{88}{106}One and two fraction digits",
        "{128}{150}A point for the comma"},
       {"frames from the times at 25 fps (the default; --fps to change)"}},
      {"SubRipCueNumbers",
       "00:00:01,000 --> 00:00:02,000\nNo number\n\n"
       "5\n00:00:03,000 --> 00:00:04,000\nNumber five\n\n"
       "5\n00:00:05,000 --> 00:00:06,000\nFive again\n\n"
       "2\n\n00:00:07,000 --> 00:00:08,000\nSplit from its time line\n",
       {"{25}{50}No number", "{75}{100}Number five", "{125}{150}Five again",
        "{175}{200}Split from its time line"},
       {"dropped 3 cue numbers or identifiers, the first at line 4",
        "dropped 4 blank lines, the first at line 3"}},
      {"SubRipTimeOrder",
       "1\n00:00:10,000 --> 00:00:12,000\nLater first\n\n"
       "2\n00:00:02,000 --> 00:00:02,000\nZero length\n\n"
       "3\n00:00:05,000 --> 00:00:04,000\nEnds before it starts\n\n"
       "4\n00:00:11,000 --> 00:00:13,000\nOverlaps the first\n",
       {"{50}{50}Zero length", "{100}{125}Ends before it starts", "{250}{300}Later first",
        "{275}{325}Overlaps the first"},
       {"start after end, swapped: 1 entry, at line 10",
        "out of order, sorted by start: 1 entry, at line 6"}},
      {"SubRipOverridesAndEmptyCues",
       "1\n00:00:01,000 --> 00:00:02,000 X1:100 X2:600 Y1:50 Y2:80\n{\\an8}On top\n   \n"
       "2\n00:00:03,000 --> 00:00:04,000\n\n"
       "3\n00:00:05,000 --> 00:00:06,000\n<i></i>\n\n"
       "4\n00:00:07,000 --> 00:00:08,000\n\tTabbed\t\n",
       {"{25}{50}On top", "{175}{200}Tabbed"},
       {"dropped 2 entries without text, the first at line 6",
        "dropped 3 blank lines, the first at line 4"}},
      {"SubRipUploadHeaderAndStrayLines",
       "Content-Type: text/plain\n\n1\n00:00:01,000 --> 00:00:02,000\nFirst\n\n"
       "stray words between cues\n2\n00:00:03,000 --> 00:00:04,000\nSecond\n",
       {"{25}{50}First", "{75}{100}Second"},
       {"dropped 1 header line, at line 1",
        "dropped 1 line that cannot be read as an entry, at line 7",
        "dropped 2 cue numbers or identifiers, the first at line 3"}},
      {"WebVttBlocksTagsAndEntities",
       "WEBVTT - a film\nX-TIMESTAMP-MAP=MPEGTS:900000,LOCAL:00:00:00.000\n\n"
       "NOTE This is a comment\nthat runs on\n\nSTYLE\n::cue { color: yellow }\n\n"
       "REGION\nid:bottom\n\n"
       "intro\n00:01.000 --> 00:02.500 align:start position:10%\n"
       "<v Roger>Hello &amp; welcome</v>\n<c.yellow>to the</c> <ruby>漢<rt>kan</rt></ruby>字\n\n"
       "00:00:03.000 --> 00:00:04.000\nKaraoke <00:00:03.500>word &lt;3\n\n"
       "100:00:00.000 --> 100:00:01.000 line:0\nFar &gt; late\n",
       {"{25}{63}Hello & welcome|to the 漢字", "{75}{100}Karaoke word <3",
        "{9000000}{9000025}Far > late"},
       {"dropped 2 header lines, the first at line 1",
        "dropped 6 lines of NOTE, STYLE and REGION blocks, the first at line 4",
        "dropped 1 cue number or identifier, at line 13",
        "dropped 6 blank lines, the first at line 3"}},
      {"MicroDvdLenient",
       "{1}{1}23.976\n{100}{150}{y:i}Hello|/there\n{689}{705}\n{DEFAULT}{}Default style\n"
       "{223d5}{300}Typo\n{4029}{3969}Start after end\n{170}{}Empty end\n\n{\n"
       "{5000}{5100}{c:$0000FF}Blue {f:Arial}{s:12}text{P:1}|two|three\n"
       "{6000} {6100}  Spaced groups\n",
       {"{100}{150}Hello|there", "{3969}{4029}Start after end", "{5000}{5100}Blue text|two three",
        "{6000}{6100}Spaced groups"},
       {"dropped 1 {1}{1} frame-rate header (23.976 fps), at line 1",
        "dropped 1 entry without text, at line 3",
        "dropped 4 lines that cannot be read as an entry, the first at line 4",
        "dropped 1 blank line, at line 8", "start after end, swapped: 1 entry, at line 6",
        "MicroDVD frames kept as they are", "the header's rate 23.976 fps: the reader runs at 24"},
       24},
      {"MicroDvdBrokenRateHeader",
       "{1}{0}}25\n{25}{50}First\n",
       {"{25}{50}First"},
       {"dropped 1 {1}{1} frame-rate header (25 fps), at line 1"}},
  };
  return fixtures;
}

}  // namespace prep_test
