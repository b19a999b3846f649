#include "prep/layout/layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/common/utf8.h"
#include "platform/drawn_text.h"
#include "prep/parse/cue_readers.h"
#include "prep/parse/cue_text.h"
#include "presentation/reader_layout.h"
#include "support/row_name.h"

namespace {

struct LayoutRow {
  const char* name;
  std::string plain;  // lines each ended by "\n"
  // A bar parts the two lines of an entry and "\n" ends the entry.
  std::string parts;
  bool rewrapped;
};

// Has to stand before layoutRows, which copies it: objects in one file are initialized in the
// order they are written.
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
  // Both marks end a line, so their number is the number of lines over all entries.
  for (const char c : layout.parts) lines += c == '|' || c == '\n';
  EXPECT_EQ(layout.lineCount, lines);
}

INSTANTIATE_TEST_SUITE_P(Table, Layouts, testing::ValuesIn(layoutRows), RowName());

// The writer reads each cue's layout from the layout stage: kept where it was made anew, else
// made from the cue's own lines and display lines. Either is what laying the cue out again makes.
TEST(TheLayoutStage, GivesEachCueTheLayoutThatLayingItOutAgainMakes) {
  std::string file;
  const auto add = [&](std::string_view plain) {
    std::string text(plain.substr(0, plain.size() - 1));
    file += "1\n00:00:01,000 --> 00:00:02,000\n" + text + "\n\n";
  };
  for (const LayoutRow& row : layoutRows) add(row.plain);
  for (const std::string_view plain : {"Where?\nHome.\n", "a|b\nc\n", "<i>tagged</i> line\n",
                                       "One that fits on its own\nbut not beside the other\n"})
    add(plain);
  const CueList list = ReadCues(file, DecideFormat(file));
  ASSERT_EQ(list.cues.size(), std::size(layoutRows) + 4);
  const LineMeasure measure;
  const LaidOutBatch batch = LayOutCues(file, list, measure, LayoutStore::All);
  LayoutStore laidOut;
  for (const LayoutStore& share : batch.laidOut) laidOut.Append(share, LayoutStore::All);
  laidOut.Sort();
  std::string plain;
  for (size_t i = 0; i < list.cues.size(); ++i) {
    const Cue& cue = list.cues[i];
    PlainLines(std::string_view(file).substr(cue.textOffset, cue.textSize), list.format, plain);
    Layout again, given;
    LayOut(plain, measure, again);
    if (!laidOut.Find(cue.textOffset, given)) KeptLayout(plain, batch.displayLines[i], given);
    EXPECT_EQ(batch.displayLines[i], DisplayLinesOf(again)) << plain;
    EXPECT_EQ(given.parts, again.parts) << plain;
    EXPECT_EQ(given.oneLine, again.oneLine) << plain;
    EXPECT_EQ(given.partCount, again.partCount) << plain;
    EXPECT_EQ(given.lineCount, again.lineCount) << plain;
    EXPECT_EQ(given.rewrapped, again.rewrapped) << plain;
  }
}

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
  // Two parts of a line each: no one entry of two lines, whose last line could stay beside
  // another cue.
  LayOut("Top 00 x " + std::string(72, 's') + " id\n", LineMeasure{}, layout);
  EXPECT_EQ(layout.partCount, 2u);
  EXPECT_EQ(layout.lineCount, 2u);
  EXPECT_EQ(DisplayLinesOf(layout), 3u);
}

// Texts that must be broken by their width in the reader's face, not by their bytes: each
// produced line is measured as the window measures it while the face is open.
struct MeasuredRow {
  const char* name;
  std::string plain;  // one source line, ended by "\n"
};

void PrintTo(const MeasuredRow& row, std::ostream* out) {
  *out << row.name;
}

std::string Repeated(std::string_view words, size_t times) {
  std::string text;
  for (size_t i = 0; i < times; ++i) (text += words) += i + 1 < times ? " " : "\n";
  return text;
}

const MeasuredRow measuredRows[] = {
    {"capital words", Repeated("WWWW", 8)},
    {"wide and narrow words mixed", Repeated("Wombat MMMM illicit WWWWW lilliputian mmmmm", 4)},
    {"accented words", Repeated("PŘÍLIŠ ŽLUŤOUČKÝ KŮŇ ÚPĚL ĎÁBELSKÉ ÓDY", 3)},
    {"a wide word broken between characters", std::string(40, 'M') + "\n"},
    {"Chinese", "你好世界这是一个很长的中文字幕用来测试换行的功能因为中文没有空格\n"},
};

// The lines of a layout's parts, in order.
std::vector<std::string> LinesOf(const Layout& layout) {
  std::vector<std::string> lines;
  std::string_view parts = layout.parts;
  for (size_t end; (end = parts.find_first_of("|\n")) != std::string_view::npos;
       parts.remove_prefix(end + 1))
    lines.emplace_back(parts.substr(0, end));
  return lines;
}

// What the next line begins with, which the line before did not have room for: its first word,
// or its first character where the text has no blanks.
std::string FirstPiece(std::string_view line, bool byWords) {
  if (byWords) return " " + std::string(line.substr(0, line.find(' ')));
  return std::string(line.substr(0, Utf8SequenceLength(static_cast<uint8_t>(line[0]))));
}

class MeasuredLayouts : public testing::TestWithParam<MeasuredRow> {
 protected:
  void SetUp() override {
    if (!StartMeasuring(measure_)) GTEST_SKIP() << "the subtitle face is not installed";
  }
  void TearDown() override { StopMeasuring(measure_); }
  LineMeasure measure_;
};

// The bytes of each of a layout's parts.
std::vector<size_t> PartSizes(const Layout& layout) {
  std::vector<size_t> sizes;
  std::string_view parts = layout.parts;
  for (size_t end; (end = parts.find('\n')) != std::string_view::npos; parts.remove_prefix(end + 1))
    sizes.push_back(end);
  return sizes;
}

// Lines of one part are broken late; a text split over several parts is split evenly, each part
// holding half of the longest at least, so that no part is a sliver.
TEST_P(MeasuredLayouts, GiveLinesNoWiderThanTheWindowBrokenLateInOnePartAndEvenlyOverMany) {
  Layout layout;
  LayOut(GetParam().plain, measure_, layout);
  const std::vector<std::string> lines = LinesOf(layout);
  ASSERT_GT(lines.size(), 1u);
  const bool byWords = GetParam().plain.find(' ') != std::string::npos;
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_LE(MeasuredWidth(lines[i]), readerWidth) << lines[i];
    if (i + 1 == lines.size() || layout.partCount > 1) continue;
    const std::string longer = lines[i] + FirstPiece(lines[i + 1], byWords);
    EXPECT_TRUE(longer.size() > subtitleLineCapacity || MeasuredWidth(longer) > readerWidth)
        << "\"" << lines[i] << "\" had room for what begins the next line";
  }
  const std::vector<size_t> sizes = PartSizes(layout);
  const auto [shortest, longest] = std::minmax_element(sizes.begin(), sizes.end());
  EXPECT_GE(2 * *shortest, *longest) << layout.parts;
}

INSTANTIATE_TEST_SUITE_P(Table, MeasuredLayouts, testing::ValuesIn(measuredRows), RowName());

}  // namespace
