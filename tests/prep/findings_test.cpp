#include "prep/findings.h"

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
  findings.Add(FindingKind::rateHeader, 1).a = "23.976";
  EXPECT_EQ(Sentence(FindingKind::rateHeader, findings[FindingKind::rateHeader]),
            "read the {1}{1} frame-rate header (23.976 fps), at line 1");
}

TEST(Filling, ReadsTheMarksOnceAndKeepsOtherBraces) {
  const std::string values[] = {"{b}[x|y]", "B"};
  EXPECT_EQ(Filled("{a} {b} {c} {1}{1} {n} [cue|cues] at {line}", 1, 7, values),
            "{b}[x|y] B {c} {1}{1} 1 cue at 7");
  EXPECT_EQ(Filled("{n} [cue|cues]", 2, 0, {}), "2 cues");
}

TEST(Counting, UsesTheFormForTheCount) {
  EXPECT_EQ(Counted(1, "line", "lines"), "1 line");
  EXPECT_EQ(Counted(0, "line", "lines"), "0 lines");
  EXPECT_EQ(Counted(UINT64_C(5000000000), "line", "lines"), "5000000000 lines");
}

}  // namespace
