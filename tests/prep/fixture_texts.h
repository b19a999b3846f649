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
  // The cues the viewer notes as crowded: more on screen at once than the reader's two lines
  // hold, for longer than a fair share of the screen leaves them.
  size_t crowded = 0;
  // A known limit of convert, not of the file: it always shows the newest of the cues on screen
  // and keeps to its own spare times, so that a cue may give way to the others for more than a
  // fair share of the screen takes from it, though all of them could have had their share. The
  // cues it keeps off the screen so, each a fault of the viewer's.
  size_t shortOfFairShare = 0;
  // Another: it moves a cue that starts before time 0 to 0 and then weighs it as one starting
  // there, so that a cue that does start at 0 beside two such may be the one kept off and appear
  // late. The cues late so.
  size_t lateBesideCuesMovedToZero = 0;
};

inline const std::vector<FixtureText>& FixtureTexts() {
  static const std::vector<FixtureText> fixtures = {
      {"SubRipTagsAndLines",
       "1\n00:00:01,000 --> 00:00:02,500\n<i>Hello</i> there\nsecond <b>line</b>\n\n"
       "2\n00:00:04,000 --> 00:00:06,000\n<font color=\"#ffff00\">One</font>\ntwo\nthree\nfour\n",
       {"{25}{63}Hello there|second line", "{100}{150}One two three four"},
       {"dropped 2 cue numbers or identifiers, the first at line 1",
        "dropped 1 blank line, at line 5", "laid out 1 cue again into two lines, at line 7"}},
      // Beside another cue, a cue of two short lines shows them joined on its one line.
      {"SubRipTwoShortLinesBesideAnother",
       "1\n00:00:01,000 --> 00:00:05,000\nWhere?\nHome.\n\n"
       "2\n00:00:03,000 --> 00:00:06,000\nNow.\n",
       {"{25}{75}Where?|Home.", "{75}{125}Where? Home.|Now.", "{125}{150}Now."},
       {"2 cues on screen together with another: both shown in one two-line entry while they "
        "overlap, the first at line 2"}},
      {"SubRipTimeForms",
       "1\n00:00:01 --> 00:00:02\nNo milliseconds\n\n"
       "2\n00:00:03,5 --> 00:00:04,25\nOne and two fraction digits\n\n"
       "3\n00:00:05.125 --> 00:00:06.000\nA point for the comma\n",
       {"{25}{50}No milliseconds", "{88}{106}One and two fraction digits",
        "{128}{150}A point for the comma"},
       {"frames from the times at 25 fps (the default; --fps to change)"}},
      {"SubRipOneDigitFields",
       "1\n0:0:1,5 --> 0:0:2,0\nShort fields\n\n2\n00:00:03,000 --> 00:00:04,000\nUsual\n",
       {"{38}{50}Short fields", "{75}{100}Usual"},
       {"read 1 time line whose minutes or seconds have one digit, at line 2"}},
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
       {"{125}{250}Ends before it starts", "{250}{275}Later first",
        "{275}{300}Later first|Overlaps the first", "{300}{325}Overlaps the first"},
       {"dropped 1 cue of zero length, at line 6",
        "1 cue ends before it starts: taken as a slip of its end, it ends where the next cue "
        "begins, at most 5 s after its start and no sooner than its text is read, at line 10",
        "sorted 1 cue that starts before the cue above it, at line 10",
        "2 cues on screen together with another: both shown in one two-line entry while they "
        "overlap, the first at line 2"}},
      {"SubRipOverridesAndEmptyCues",
       "1\n00:00:01,000 --> 00:00:02,000 X1:100 X2:600 Y1:50 Y2:80\n{\\an8}On top\n   \n"
       "2\n00:00:03,000 --> 00:00:04,000\n\n"
       "3\n00:00:05,000 --> 00:00:06,000\n<i></i>\n\n"
       "4\n00:00:07,000 --> 00:00:08,000\n\tTabbed\t\n",
       {"{25}{50}On top", "{175}{200}Tabbed"},
       {"dropped 2 cues without text, the first at line 6",
        "dropped 3 blank lines, the first at line 4"}},
      {"SubRipUploadHeaderAndStrayLines",
       "Content-Type: text/plain\n\n1\n00:00:01,000 --> 00:00:02,000\nFirst\n\n"
       "stray words between cues\n2\n00:00:03,000 --> 00:00:04,000\nSecond\n",
       {"{25}{50}First", "{75}{100}Second"},
       {"dropped 1 header line, at line 1",
        "dropped 1 line that cannot be read as a cue, at line 7",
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
      {"WebVttTextBeforeATimeLine",
       "WEBVTT\n\n00:00:01.000 --> 00:00:02.000\nFirst line\nword\n"
       "00:00:03.000 --> 00:00:04.000\nSecond\n\nid\n00:00:05.000 --> 00:00:06.000\n"
       "Surrogate &#xD800; and control &#x85;&#1; entities\n",
       {"{25}{50}First line|word", "{75}{100}Second",
        "{125}{150}Surrogate \xEF\xBF\xBD and control  entities"},
       {"dropped 1 cue number or identifier, at line 9"}},
      {"MicroDvdLenient",
       "{1}{1}23.976\n{100}{150}{y:i}Hello|/there\n{689}{705}\n{DEFAULT}{}Default style\n"
       "{223d5}{300}Typo\n{4029}{3969}Start after end\n{170}{}Empty end\n\n{\n"
       "{5000}{5100}{c:$0000FF}Blue {f:Arial}{s:12}text{P:1}|two|three\n"
       "{6000} {6100}  Spaced groups\n{2147483648}{1}Out of range\n",
       {"{100}{150}Hello|there", "{170}{290}Empty end", "{4033}{4153}Start after end",
        "{5005}{5105}Blue text two three", "{6006}{6106}Spaced groups"},
       {"read the {1}{1} frame-rate header (23.976 fps), at line 1",
        "dropped 1 cue without text, at line 3",
        "dropped 3 lines that cannot be read as a cue, the first at line 4",
        "1 cue holds no end frame (\"{}\"): it ends where the next cue begins, at most 5 s after "
        "its start and no sooner than its text is read, at line 7",
        "dropped 1 blank line, at line 8", "dropped 1 cue whose time is out of range, at line 12",
        "1 cue ends before it starts: taken as a slip of its end, it ends where the next cue "
        "begins, at most 5 s after its start and no sooner than its text is read, at line 6",
        "re-timed the frames made at 23.976 fps for the reader at 24 fps: the last entry's end, "
        "frame 6100, is frame 6106, less than 0.01 s off by the rounding to whole frames"},
       24},
      {"MicroDvdBrokenRateHeader",
       "{1}{0}}25\n{25}{50}First\n",
       {"{25}{50}First"},
       {"read the {1}{1} frame-rate header (25 fps), at line 1",
        "MicroDVD frames kept as they are: made at 25 fps, the rate the reader shows them at"}},
      {"MicroDvdNtscHeaderTwoHours",
       "{1}{1}23.976\n{0}{48}Start\n{86313}{86400}After an hour\n"
       "{172627}{172700}After two hours\n",
       {"{0}{48}Start", "{86399}{86486}After an hour", "{172800}{172873}After two hours"},
       {"re-timed the frames made at 23.976 fps for the reader at 24 fps: the last entry's end, "
        "frame 172700, is frame 172873, 0.01 s late by the rounding to whole frames"},
       24},
      {"MicroDvdHalfRate",
       "{1}{1}12.5\n{45000}{45025}After an hour\n",
       {"{90000}{90050}After an hour"},
       {"re-timed the frames made at 12.5 fps for the reader at 25 fps: the last entry's end, "
        "frame 45025, is frame 90050, at the same time"}},
      {"MicroDvdFirstLineWebVtt",
       "WEBVTT\n{0}{25}One\n{30}{50}Two\n{60}{80}Three\n",
       {"{0}{25}One", "{30}{50}Two", "{60}{80}Three"},
       {"dropped 1 line that cannot be read as a cue, at line 1",
        "MicroDVD frames kept as they are, for the reader at 25 fps"}},
      {"MicroDvdThreeOverlapping",
       "{0}{1000}A\n{100}{200}B\n{300}{400}C\n{500}{600}D\n",
       {"{0}{100}A", "{100}{200}A|B", "{200}{300}A", "{300}{400}A|C", "{400}{500}A",
        "{500}{600}A|D", "{600}{1000}A"},
       {"4 cues on screen together with another"}},
      {"SubRipTwoAndThreeOverlapping",
       "1\n00:00:01,000 --> 00:00:04,000\nFirst\n\n2\n00:00:02,000 --> 00:00:03,000\nSecond\n\n"
       "3\n00:00:10,000 --> 00:00:14,000\nOne\n\n4\n00:00:11,000 --> 00:00:13,000\nTwo\n\n"
       "5\n00:00:11,500 --> 00:00:12,500\nThree\n",
       {"{25}{50}First", "{50}{75}First|Second", "{75}{100}First", "{250}{275}One",
        "{275}{288}One|Two", "{288}{297}Two|Three", "{297}{313}One|Three", "{313}{325}One|Two",
        "{325}{350}One"},
       {"5 cues on screen together with another",
        "2 cues are on screen together with two others, more than the reader's two lines hold: "
        "each gives way to them for part of its span, the first at line 10"},
       25,
       2},
      // Two-line cues that run into each other: the lines read last and to be read first.
      {"SubRipTwoLineCuesRunningOn",
       "1\n00:00:01,000 --> 00:00:04,000\nThe harbour lights went out one after another,\n"
       "and the last ferry had already left the pier.\n\n"
       "2\n00:00:03,500 --> 00:00:07,000\nSomebody on deck was singing an old sailor's song\n"
       "about a girl who waited forty winters.\n",
       {"{25}{88}The harbour lights went out one after another,|and the last ferry had already "
        "left the pier.",
        "{88}{100}and the last ferry had already left the pier.|Somebody on deck was singing an "
        "old sailor's song",
        "{100}{175}Somebody on deck was singing an old sailor's song|about a girl who waited "
        "forty winters."},
       {"2 cues of two lines share the screen with another while they overlap: one line each, the "
        "earlier one's last above the later one's first, the first at line 2"}},
      // Two-line cues with one span: the last of them shows, the others never do.
      {"SubRipThreeWithOneSpan",
       "1\n00:00:01,000 --> 00:00:03,000\nAlpha is long enough to fill the first of the two rows\n"
       "and its second line fills the other one\n\n"
       "2\n00:00:01,000 --> 00:00:03,000\nBravo is long enough to fill the first of the two rows\n"
       "and its second line fills the other one\n\n"
       "3\n00:00:01,000 --> 00:00:03,000\nCharlie is long enough to fill the first of the two "
       "rows\nand its second line fills the other one\n",
       {"{25}{75}Charlie is long enough to fill the first of the two|rows and its second line "
        "fills the other one"},
       {"2 cues are never shown: later cues cover their whole spans, the first at line 2"},
       25,
       3},
      {"SubRipSlipsAndTimeZero",
       "1\n00:03:10,790 --> 00:00:21,526\nSlipped end\n\n2\n00:03:12,000 --> 00:03:14,000\nNext\n\n"
       "3\n-00:00:01,000 --> 00:00:01,000\nBefore zero\n\n"
       "4\n-00:00:03,000 --> -00:00:01,000\nAll before\n\n"
       "5\n204963823041:13:02,065 --> 204963823041:13:03,000\nFar too late\n",
       {"{0}{25}Before zero", "{4770}{4800}Slipped end", "{4800}{4850}Next"},
       {"dropped 1 cue that ends before time 0, at line 14",
        "moved 1 cue that starts before time 0 to 0, at line 10",
        "dropped 1 cue whose time is out of range, at line 18"}},
      {"SubRipThreeMovedToZero",
       "1\n-00:00:04,000 --> 00:00:06,000\nAlpha\n\n2\n00:00:00,000 --> 00:00:06,000\nBravo\n\n"
       "3\n-00:00:04,000 --> 00:00:06,000\nCharlie\n",
       {"{0}{14}Bravo|Charlie", "{14}{150}Alpha|Charlie"},
       {"moved 2 cues that start before time 0 to 0, the first at line 2",
        "2 cues are on screen together with two others, more than the reader's two lines hold: "
        "each gives way to them for part of its span, the first at line 2"},
       25,
       1},
      // Split at the cut, the last part was the one word "утра" for 0.28 s.
      {"SubRipSplitIntoEqualParts",
       "1\n00:00:01,000 --> 00:00:07,000\nЯ не знаю, что ты хочешь от меня услышать, но я скажу "
       "тебе правду: мы опоздали на поезд, и теперь нам придётся ждать до утра\n",
       {"{25}{75}Я не знаю, что ты хочешь|от меня услышать,",
        "{75}{127}но я скажу тебе правду:|мы опоздали на поезд,",
        "{127}{175}и теперь нам придётся|ждать до утра"},
       {"split 1 cue too long for two lines over successive entries, at line 2"}},
      {"MicroDvdNewestAlwaysShown",
       "{140}{170}fifteen\n{180}{220}sixteen\n{195}{205}eighteen\n{198}{230}nineteen\n",
       {"{140}{170}fifteen", "{180}{195}sixteen", "{195}{198}sixteen|eighteen",
        "{198}{205}eighteen|nineteen", "{205}{220}sixteen|nineteen", "{220}{230}nineteen"},
       {"1 cue is on screen together with two others, more than the reader's two lines hold: it "
        "gives way to them for part of its span, at line 2"},
       25,
       2,
       1},
      {"SubRipLateBesideCuesMovedToZero",
       "1\n-00:00:04,000 --> 00:00:05,960\nAlpha\n\n2\n00:00:00,000 --> 00:00:06,000\nBravo\n\n"
       "3\n-00:00:04,000 --> 00:00:06,000\nCharlie\n",
       {"{0}{14}Alpha|Charlie", "{14}{150}Bravo|Charlie"},
       {"moved 2 cues that start before time 0 to 0, the first at line 2"},
       25,
       1,
       0,
       1},
      {"SubRipThreeLinesLongAndChinese",
       "1\n00:00:01,000 --> 00:00:05,000\nOne line\nTwo line\nThree line\n\n"
       "2\n00:00:06,000 --> 00:00:10,000\nThis cue is far too long to fit on the two lines that "
       "the reader draws, so it has to be split over successive entries across its span, each "
       "shown for its share of the time, which follows the length of its text.\n\n"
       "3\n00:00:11,000 --> "
       "00:00:15,000\n你好世界这是一个很长的中文字幕用来测试换行的功能因为中文没"
       "有空格所以必须在字符之间换行这样才能显示完整\n",
       {"{25}{125}One line Two line Three line",
        "{150}{201}This cue is far too long to fit on the two lines that|the reader draws, so "
        "it has to be split over successive",
        "{201}{250}entries across its span, each shown for its share|of the time, which follows "
        "the length of its text.",
        "{275}{324}你好世界这是一个很长的中|文字幕用来测试换行的功能因",
        "{324}{375}为中文没有空格所以必须在字|符之间换行这样才能显示完整"},
       {"laid out 1 cue again into two lines, at line 2",
        "split 2 cues too long for two lines over successive entries, the first at line 8"}},
  };
  return fixtures;
}

}  // namespace prep_test
