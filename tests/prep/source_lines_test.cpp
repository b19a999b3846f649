#include "prep/common/source_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> AllLines(std::string_view text, LineEnds& ends) {
  LineCursor cursor(text);
  std::vector<std::string> lines;
  for (std::string_view line; cursor.Next(line);) {
    EXPECT_EQ(cursor.Number(), lines.size() + 1);
    lines.emplace_back(line);
  }
  ends = cursor.Ends();
  return lines;
}

TEST(SourceLines, EndAtLfCrLfAndLoneCrAsTheReaderReadsThem) {
  LineEnds ends;
  EXPECT_EQ(AllLines("a\nb\r\nc\rd", ends), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(ends.lineFeeds, 1u);
  EXPECT_EQ(ends.carriageReturnLineFeeds, 1u);
  EXPECT_EQ(ends.carriageReturns, 1u);
  EXPECT_FALSE(ends.finalNewline);
  EXPECT_EQ(LineEndsName(ends), "LF and CR LF and lone CR, no final newline");
}

TEST(SourceLines, KeepEmptyLinesAndEndWithTheText) {
  LineEnds ends;
  EXPECT_EQ(AllLines("\n\r\r\n\n", ends), (std::vector<std::string>{"", "", "", ""}));
  EXPECT_TRUE(ends.finalNewline);
  EXPECT_TRUE(AllLines("", ends).empty());
  EXPECT_EQ(LineEndsName(ends), "none");
}

// Searched eight bytes at a time: an end is found wherever it stands in a word, and a byte that
// only shares its low bits with CR or LF is none.
TEST(SourceLines, EndsAreFoundAtEveryPositionOfAWord) {
  for (size_t at = 0; at < 20; ++at) {
    for (const char end : {'\n', '\r'}) {
      std::string text(20, '\x8A');
      text[at] = end;
      EXPECT_EQ(LineEndFrom(text, 0), at);
      EXPECT_EQ(LineEndFrom(text, at + 1), text.size());
      std::string ends(20, end);
      ends[at] = '\x8D';
      EXPECT_EQ(PastLineEnds(ends, 0), at);
    }
  }
}

// Millions of lines of either end, read in linear time and without a table of lines.
TEST(SourceLines, OfAHugeFileOfBareEndsAreCounted) {
  const std::string feeds(size_t{1} << 22, '\n');
  const std::string returns(size_t{1} << 22, '\r');
  for (const std::string* text : {&feeds, &returns}) {
    LineCursor cursor(*text);
    uint64_t count = 0;
    for (std::string_view line; cursor.Next(line);) count += line.empty();
    EXPECT_EQ(count, text->size());
  }
}

// Found by counting from marks every 64 KiB: right at every place near a mark, one that falls
// between the CR and the LF of a line end included, and at the text's end.
TEST(LineNumbers, AreThoseTheCursorGivesNearEveryMark) {
  constexpr size_t mark = size_t{1} << 16;
  std::string text;
  for (int i = 0; text.size() < 3 * mark; ++i)
    text += std::string(static_cast<size_t>(i % 7), 'x') + (i % 3 == 0   ? "\r\n"
                                                            : i % 3 == 1 ? "\n"
                                                                         : "\r");
  text.replace(mark - 1, 3, "\r\nx");
  text.replace(2 * mark, 2, "\n\r");
  const LineNumbers numbers(text);
  const auto nearMark = [&](size_t at) { return at % mark < 200 || at % mark > mark - 200; };
  LineCursor cursor(text);
  for (std::string_view line; cursor.Next(line);) {
    for (size_t at = cursor.Offset(); at <= cursor.Offset() + line.size(); ++at) {
      if (!nearMark(at)) continue;
      ASSERT_EQ(numbers.At(at), cursor.Number()) << at;
    }
  }
  EXPECT_EQ(numbers.At(text.size()), cursor.Number() + 1);
}

}  // namespace
