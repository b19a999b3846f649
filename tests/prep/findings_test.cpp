#include "prep/common/findings.h"

#include <gtest/gtest.h>

#include <span>
#include <vector>

namespace {

TEST(Findings, KeepTheFirstLineAndTurnIntoOneSentence) {
  Findings findings;
  findings.Add(FindingKind::unreadableLine, 2);
  EXPECT_EQ(Sentence(FindingKind::unreadableLine, findings[FindingKind::unreadableLine]),
            "dropped 1 line that cannot be read as a cue, at line 2");
  findings.Add(FindingKind::unreadableLine, 13);
  EXPECT_EQ(Sentence(FindingKind::unreadableLine, findings[FindingKind::unreadableLine]),
            "dropped 2 lines that cannot be read as a cue, the first at line 2");
}

TEST(Findings, PutTheirValuesIn) {
  Findings findings;
  findings.Add(FindingKind::rateHeader, 1).values = {FindingValue::OfRate({24000, 1001})};
  EXPECT_EQ(Sentence(FindingKind::rateHeader, findings[FindingKind::rateHeader]),
            "read the {1}{1} frame-rate header (23.976 fps), at line 1");
}

TEST(Filling, ReadsTheMarksOnceAndKeepsOtherBraces) {
  const FindingValue values[] = {"{b}[x|y]", "B"};
  EXPECT_EQ(Filled("{a} {b} {c} {1}{1} {n} [cue|cues] at {line}", 1, 7, values),
            "{b}[x|y] B {c} {1}{1} 1 cue at 7");
  EXPECT_EQ(Filled("{n} [cue|cues]", 2, 0, {}), "2 cues");
}

// Each value as what it is: text escaped, a number with the noun's form for it, a rate as it is
// usually written, a time signed.
TEST(Filling, WritesEachValueByItsType) {
  const FindingValue values[] = {"\x1b[2J", FindingValue::Number(1), FindingValue::Number(3),
                                 FindingValue::OfRate({30000, 1001}), FindingValue::Seconds(-7)};
  EXPECT_EQ(Filled("{a} {b|part|parts} {c|part|parts} {d} {e}", 1, 1, values),
            "\\x1b[2J 1 part 3 parts 29.97 -0.07 s");
  EXPECT_EQ(Filled("{a|part|parts}", 1, 1, values), "{a|part|parts}");
}

TEST(Filling, WritesAnOffsetAsEarlyOnTimeOrLate) {
  const FindingValue values[] = {FindingValue::Offset(-17), FindingValue::Offset(0),
                                 FindingValue::Offset(123)};
  EXPECT_EQ(Filled("{a}, {b}, {c}", 1, 1, values), "0.17 s early, on time, 1.23 s late");
}

TEST(Listing, JoinsNumbersAsASentenceDoes) {
  const std::vector<uint64_t> three{3, 9, 12};
  const std::span<const uint64_t> numbers(three);
  EXPECT_EQ(Listed(numbers.first(1), 0), "3");
  EXPECT_EQ(Listed(numbers.first(2), 0), "3 and 9");
  EXPECT_EQ(Listed(numbers, 0), "3, 9 and 12");
  EXPECT_EQ(Listed(numbers, 5), "3, 9, 12 and 5 more");
  EXPECT_EQ(Listed(numbers.first(1), UINT64_C(5000000000)), "3 and 5000000000 more");
}

}  // namespace
