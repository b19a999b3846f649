#include "prep/layout/layout.h"

#include <gtest/gtest.h>

#include <string>

#include "prep/parse/cue_text.h"
#include "presentation/reader_layout.h"
#include "support/row_name.h"

namespace {

struct LayoutRow {
  const char* name;
  std::string plain;  // lines each ended by "\n"
  std::string parts;
  bool rewrapped;
};

const std::string fiftyFive(55, 'x');

const LayoutRow layoutRows[] = {
    {"one line kept", "Hello\n", "Hello\n", false},
    {"two lines kept", "- Hi.\n- Hello.\n", "- Hi.|- Hello.\n", false},
    {"three short lines joined", "One\ntwo\nthree\n", "One two three\n", true},
    {"a line of 55 bytes kept", fiftyFive + "\n", fiftyFive + "\n", false},
    {"long line wrapped at a blank",
     "This line is rather longer than the fifty-five bytes of a line\n",
     "This line is rather longer than the fifty-five bytes of|a line\n", true},
    {"long text split into parts",
     std::string(50, 'a') + " " + std::string(50, 'b') + " " + std::string(50, 'c') + "\n",
     std::string(50, 'a') + "|" + std::string(50, 'b') + "\n" + std::string(50, 'c') + "\n", true},
    {"a word longer than a line broken between characters", std::string(60, 'w') + "\n",
     std::string(55, 'w') + "|" + std::string(5, 'w') + "\n", true},
    {"Chinese broken between characters, never inside one",
     "你好世界这是一个很长的中文字幕用来测试换行的功能\n",
     "你好世界这是一个很长的中文字幕用来测|试换行的功能\n", true},
    // Split at the cut, the last part would be the one word "k".
    {"parts of near-equal length, no word left alone",
     "aaaaaaaaa bbbbbbbbb ccccccccc ddddddddd eeeeeeeee fffffffff ggggggggg hhhhhhhhh iiiiiiiii "
     "jjjjjjjjj kkkkkkkkk\n",
     "aaaaaaaaa bbbbbbbbb ccccccccc ddddddddd eeeeeeeee\n"
     "fffffffff ggggggggg hhhhhhhhh|iiiiiiiii jjjjjjjjj kkkkkkkkk\n",
     true},
    {"parts split between the source's lines, then after a sentence",
     "The first line of the source is a sentence. And then it goes on a while\n"
     "The second line of the source goes on as long as the first did.\n",
     "The first line of the source is a sentence.|And then it goes on a while\n"
     "The second line of the source|goes on as long as the first did.\n",
     true},
    {"Chinese split into parts of near-equal length",
     "来 咱们看看这个东西到底是做什么用的我觉得它应该有很多种不同的用途了\n",
     "来 咱们看看这个东西到底是做什么用\n的我觉得它应该有很多种不同的用途了\n", true},
    {"a bar is no line break", "a|b\n",
     "a\xC2\xA6"
     "b\n",
     false},
};

class Layouts : public testing::TestWithParam<LayoutRow> {};

TEST_P(Layouts, GiveAtMostTwoLinesOfAtMost55BytesAnEntry) {
  Layout layout;
  LayOut(GetParam().plain, LineMeasure{}, layout);
  EXPECT_EQ(layout.parts, GetParam().parts);
  EXPECT_EQ(layout.rewrapped, GetParam().rewrapped);
  size_t lines = 0;
  for (const char c : layout.parts) lines += c == '|' || c == '\n';
  EXPECT_EQ(layout.lineCount, lines);
}

INSTANTIATE_TEST_SUITE_P(Table, Layouts, testing::ValuesIn(layoutRows), RowName());

// A cue that shares the screen shows its one line: also where only its blanks made it long.
TEST(SharedLines, AreTheCuesOneLine) {
  Layout layout;
  LayOut("By gett" + std::string(40, ' ') + "ing on the train.\n", LineMeasure{}, layout);
  EXPECT_EQ(DisplayLinesOf(layout), 1u);
  EXPECT_EQ(layout.oneLine, "By gett ing on the train.");
  LayOut("One\ntwo\n", LineMeasure{}, layout);
  EXPECT_EQ(layout.oneLine, "One two");
  LayOut(std::string(40, 'a') + "\n" + std::string(40, 'b') + "\n", LineMeasure{}, layout);
  EXPECT_TRUE(layout.oneLine.empty());
  EXPECT_EQ(DisplayLinesOf(layout), 2u);
}

// With the reader's face installed, a line also fits the window: 40 "W"s are far wider than it.
TEST(MeasuredLayout, BreaksLinesWiderThanTheWindow) {
  LineMeasure measure;
  if (!StartMeasuring(measure)) GTEST_SKIP() << "the subtitle face is not installed";
  const std::string words = "WWWW WWWW WWWW WWWW WWWW WWWW WWWW WWWW\n";
  Layout layout;
  LayOut(words, measure, layout);
  StopMeasuring(measure);
  EXPECT_GT(layout.lineCount, 1u);
  std::string_view parts = layout.parts;
  for (size_t end; (end = parts.find_first_of("|\n")) != std::string_view::npos;
       parts.remove_prefix(end + 1))
    EXPECT_TRUE(measure.Fits(parts.substr(0, end)) || !measure.measureWidths);
}

}  // namespace
