#include "prep/check/check_findings.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Of both commands: with a count for each value, as a counted value needs.
TEST(CheckSentences, EveryKindFillsEveryMark) {
  const FindingValues values(5, FindingValue::Number(2));
  for (size_t kind = 0; kind < findingKinds; ++kind) {
    for (const uint64_t count : {1, 2}) {
      const std::string sentence =
          Sentence({.kind = static_cast<FindingKind>(kind), .values = values, .count = count});
      SCOPED_TRACE(sentence);
      for (const char* mark : {"{a", "{b}", "{c}", "{d}", "{e}", "{n}", "{line}", "[", "|", "]"})
        EXPECT_EQ(sentence.find(mark), std::string::npos) << mark;
    }
  }
}

TEST(CheckSentences, QuoteFileTextEscapedAndNeverAsMarks) {
  EXPECT_EQ(Sentence({FindingKind::styleMark, {"\x1b[2J{b}[x|y]"}}),
            "style mark \"\\x1b[2J{b}[x|y]\" will show as text");
}

TEST(CheckSentences, UseTheFormForTheCount) {
  EXPECT_EQ(Sentence({.kind = FindingKind::neverRead, .values = {"8192", "8191"}, .count = 1}),
            "1 line from line 8192 on is never read: the reader stops after 8191 entries");
  EXPECT_EQ(Sentence({.kind = FindingKind::neverRead, .values = {"8192", "8191"}, .count = 3}),
            "3 lines from line 8192 on are never read: the reader stops after 8191 entries");
  EXPECT_EQ(Sentence({.kind = FindingKind::summaryOpensEmpty, .count = 0}), "0 entries");
}

std::string Rendered(const CheckFindings& findings) {
  std::ostringstream out;
  // The escape byte in the name makes each expected line also show that file names are printed
  // escaped.
  RenderFindings("f\x1b.sub", findings, out);
  return out.str();
}

TEST(RenderingFindings, CutsEachListAndCountsTheRestBeforeTheClosingLines) {
  CheckFindings findings;
  for (uint64_t line = 1; line <= 6; ++line)
    findings.push_back({FindingKind::waitsAndFlashes, {"5", "1", "0", "9"}, line, 2});
  findings.push_back(
      {.kind = FindingKind::summaryOpens, .values = {"0", "9", "0:00:00", "25"}, .count = 6});
  const std::string output = Rendered(findings);
  EXPECT_NE(output.find("f\\x1b.sub:5:2: note: starts at frame 5, while the entry at line 1"),
            std::string::npos)
      << output;
  EXPECT_EQ(output.find(".sub:6:2:"), std::string::npos) << output;
  EXPECT_NE(output.find("f\\x1b.sub: note: and 1 more entry out of order or overlapping\n"
                        "f\\x1b.sub: opens: 6 entries, frames 0 to 9"),
            std::string::npos)
      << output;
}

TEST(RenderingFindings, SayThatTheReaderStopsAtTheFirstRefusalOnly) {
  const std::string output = Rendered({{FindingKind::emptyLine, {}, 2, 1},
                                       {FindingKind::onlyBlanks, {}, 3, 1},
                                       {.kind = FindingKind::summaryRefusedEmpty}});
  EXPECT_EQ(output,
            "f\\x1b.sub:2:1: refused: the line is empty; the reader refuses a file with an empty "
            "line; the reader stops here\n"
            "f\\x1b.sub:3:1: refused: the line holds only blanks\n"
            "f\\x1b.sub: refused: 0 entries; kestrova-prep convert writes a file that the reader "
            "opens\n");
}

}  // namespace
