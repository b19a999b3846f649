// Which check a refused line fails and where, and what the name test finds: what
// kestrova-prep explains, taken from the loader's own checks.

#include <gtest/gtest.h>

#include <string>

#include "subtitles/subtitle_loader.h"

namespace {

struct FaultCase {
  const char* name;
  const char* line;
  LineFault fault;
  uint16_t column;  // for an accepted line, where its text begins
};

// Columns count from 1. A bad number is reported at its first character, an empty group at its
// closing brace, and a line that ends too soon at its last character: "{689}{705}" has ten
// characters and gives column 10. The order of the checks shows where a line has two faults:
// "{DEFAULT}{}" fails on its start before the empty end is looked at, and "{170}{}" fails on the
// empty end before the lack of text.
const FaultCase faultCases[] = {
    {"Accepted", "{250}{300}Hello", LineFault::none, 11},
    {"AcceptedNegative", "{-5}{$FF}x", LineFault::none, 10},
    {"Empty", "", LineFault::noStartGroup, 1},
    {"BlankFirst", " {250}{300}x", LineFault::noStartGroup, 1},
    {"ByteOrderMark", "\xEF\xBB\xBF{1}{2}x", LineFault::noStartGroup, 1},
    {"UploadHeader", "Content-Type: text/plain", LineFault::noStartGroup, 1},
    {"LoneBrace", "{", LineFault::startGroupNotClosed, 1},
    {"StartOnly", "{250}", LineFault::nothingAfterStart, 5},
    {"EmptyStart", "{}{300}x", LineFault::emptyStartGroup, 2},
    {"EmptyStartAlone", "{}", LineFault::emptyStartGroup, 2},
    {"StartWord", "{DEFAULT}{}", LineFault::startNotANumber, 2},
    {"StartTypo", "{223d5}{300}x", LineFault::startNotANumber, 2},
    {"BlankAfterStart", "{250 }{300}x", LineFault::startNotANumber, 2},
    {"TextBetween", "{250}x{300}y", LineFault::noEndGroup, 6},
    {"BlankBetween", "{250} {300}x", LineFault::noEndGroup, 6},
    {"EndNotClosed", "{250}{300x", LineFault::endGroupNotClosed, 6},
    {"NoText", "{689}{705}", LineFault::emptyText, 10},
    {"EmptyEnd", "{170}{}x", LineFault::emptyEndGroup, 7},
    {"EmptyEndAlone", "{170}{}", LineFault::emptyEndGroup, 7},
    {"EndOutOfRange", "{0}{2147483648}x", LineFault::endNotANumber, 5},
    {"StartAfterEnd", "{4029}{3969}x", LineFault::startAfterEnd, 2},
    {"RateHeaderAfterEnd", "{1}{0}}25", LineFault::startAfterEnd, 2},
};

class LineFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(LineFaults, NameTheFirstFailedCheckAndItsColumn) {
  const FaultCase& row = GetParam();
  SubtitleEntry entry{};
  const LineCheck check = ExamineLine(row.line, entry);
  EXPECT_EQ(check.fault, row.fault);
  EXPECT_EQ(check.column, row.column);
  // CheckLine is run on the same line, so the two functions cannot drift apart in what they
  // accept.
  EXPECT_EQ(CheckLine(row.line, entry), row.fault == LineFault::none)
      << "the reader's pass or fail is the fault's absence";
}

// GoogleTest takes only letters, digits and underscores in these names and wants them unique, so
// the row names are written that way.
INSTANTIATE_TEST_SUITE_P(Lines, LineFaults, testing::ValuesIn(faultCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct NameCase {
  const char* label;
  const char* name;
  NameTest test;
};

// Each test holds the position of ".TIT", that of ".SUB" and the length. Positions count from 1,
// and 0 means not found. The first match counts, even inside a folder name: "x.sub/film.sub" gives
// 2, not 11.
const NameCase nameCases[] = {
    {"Plain", "film.sub", {0, 5, 8}},
    {"TitEarly", "The.Titanic.1997.sub", {4, 17, 20}},
    {"SubInFolder", "x.sub/film.sub", {0, 2, 14}},
    {"Neither", "film.srt", {0, 0, 8}},
    {"Both", ".TITx.SUBy", {1, 6, 10}},
};

class NameTests : public testing::TestWithParam<NameCase> {};

TEST_P(NameTests, FindTheFirstPatternsOfTheUpperCasedName) {
  const NameTest test = ExamineName(GetParam().name);
  EXPECT_EQ(test.titPosition, GetParam().test.titPosition);
  EXPECT_EQ(test.subPosition, GetParam().test.subPosition);
  EXPECT_EQ(test.length, GetParam().test.length);
}

INSTANTIATE_TEST_SUITE_P(Names, NameTests, testing::ValuesIn(nameCases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
