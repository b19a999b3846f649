#include "prep/common/findings.h"

#include <gtest/gtest.h>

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

TEST(Counting, UsesTheFormForTheCount) {
  EXPECT_EQ(Counted(1, "line", "lines"), "1 line");
  EXPECT_EQ(Counted(0, "line", "lines"), "0 lines");
  EXPECT_EQ(Counted(UINT64_C(5000000000), "line", "lines"), "5000000000 lines");
}

}  // namespace
