#include "prep/parse/cue_text.h"

#include <gtest/gtest.h>

#include <string>

#include "support/row_name.h"

namespace {

struct PlainRow {
  const char* name;
  SubtitleFormat format;
  std::string block;
  std::string plain;
};

// The same marks count differently by format: {\an8} goes in SubRip and stays in WebVTT. A WebVTT
// entity for a surrogate or for a value past U+10FFFF becomes U+FFFD, and one for a control
// character leaves nothing. Literals are split after a hex escape because it would otherwise take
// a following b, c or d as a further digit.
const PlainRow plainRows[] = {
    {"SubRip tags", SubtitleFormat::subRip, "<i>Hello</i> there\r\n<font color=\"red\">two</font>",
     "Hello there\ntwo\n"},
    {"SubRip override", SubtitleFormat::subRip, "{\\an8}On top", "On top\n"},
    {"SubRip less than", SubtitleFormat::subRip, "a < b", "a < b\n"},
    {"SubRip empty lines dropped", SubtitleFormat::subRip, "<i></i>\n  \nx", "x\n"},
    {"control characters", SubtitleFormat::subRip,
     "a\x01"
     "b\x7f"
     "c\xC2\x85"
     "d",
     "abcd\n"},
    {"blanks behind control characters", SubtitleFormat::subRip,
     "\x04\x04  Hello \x04\n\x04    \x04\nthere", "Hello\nthere\n"},
    {"control characters between tags", SubtitleFormat::subRip,
     "<i>a\x01"
     "b</i>\x7f"
     "c < \xC2\x85"
     "d",
     "abc < d\n"},
    {"WebVTT entities", SubtitleFormat::webVtt, "a &amp; b &lt;3 &#233;&#x263A;", "a & b <3 é☺\n"},
    {"WebVTT surrogate entity", SubtitleFormat::webVtt, "x&#xD800;y", "x\xEF\xBF\xBDy\n"},
    {"WebVTT control entity", SubtitleFormat::webVtt, "x&#x85;&#10;y", "xy\n"},
    {"WebVTT too large entity", SubtitleFormat::webVtt, "x&#x110000;y", "x\xEF\xBF\xBDy\n"},
    {"WebVTT ruby", SubtitleFormat::webVtt, "<ruby>漢<rt>kan</rt></ruby>字", "漢字\n"},
    {"WebVTT braces stay", SubtitleFormat::webVtt, "{\\an8}x", "{\\an8}x\n"},
    {"MicroDVD bars and styles", SubtitleFormat::microDvd, "{y:i}Hello|/there|{c:$FF}",
     "Hello\nthere\n"},
};

class PlainText : public testing::TestWithParam<PlainRow> {};

TEST_P(PlainText, KeepsOnlyWhatTheViewerReads) {
  std::string plain;
  PlainLines(GetParam().block, GetParam().format, plain);
  EXPECT_EQ(plain, GetParam().plain);
}

INSTANTIATE_TEST_SUITE_P(Table, PlainText, testing::ValuesIn(plainRows), RowName());

// A line of a million unclosed tags, each of whose closers is searched for once (the time it
// takes, by size, is a figure of cue_text_benchmark): what stays of it.
struct UnclosedRow {
  const char* name;
  std::string_view unit;
  SubtitleFormat format;
  bool kept;  // the whole line stays as text; else nothing of it does
};

void PrintTo(const UnclosedRow& row, std::ostream* out) {
  *out << row.name;
}

const UnclosedRow unclosedRows[] = {
    {"SubRip angle brackets", "<a", SubtitleFormat::subRip, true},
    {"WebVTT angle brackets", "<a", SubtitleFormat::webVtt, true},
    {"SubRip overrides", "{\\", SubtitleFormat::subRip, true},
    {"MicroDVD styles", "{y:", SubtitleFormat::microDvd, true},
    {"WebVTT ruby text", "<rt>", SubtitleFormat::webVtt, false},
    {"SubRip closed tags", "<rt>", SubtitleFormat::subRip, false},
};

class UnclosedTags : public testing::TestWithParam<UnclosedRow> {};

TEST_P(UnclosedTags, StayAsTextOrGoWhole) {
  std::string line;
  while (line.size() < (size_t{1} << 21)) line += GetParam().unit;
  std::string plain;
  PlainLines(line, GetParam().format, plain);
  EXPECT_EQ(plain.size(), GetParam().kept ? line.size() + 1 : 0);
  EXPECT_EQ(plain == line + "\n", GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(Table, UnclosedTags, testing::ValuesIn(unclosedRows), RowName());

}  // namespace
