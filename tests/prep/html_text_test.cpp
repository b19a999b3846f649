// Text of a file in an HTML page: markup as references, controls and stray bytes escaped, every
// other character as itself.

#include "prep/write/html_text.h"

#include <gtest/gtest.h>

#include "support/row_name.h"

namespace {

struct HtmlTextCase {
  const char* name;
  std::string_view text;
  std::string_view html;
};

const HtmlTextCase htmlTextCases[] = {
    {"PlainWords", "Platform four.", "Platform four."},
    {"Markup", "<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
    {"AttributeQuotes", "\"a\" 'b'", "&quot;a&quot; &#39;b&#39;"},
    {"Ampersand", "&amp; & &#39;", "&amp;amp; &amp; &amp;#39;"},
    {"ControlBytes", "a\x01\x1b[2J\x7f", "a\\x01\\x1b[2J\\x7f"},
    {"C1Control", "a\xc2\x85z", "a\\xc2\\x85z"},
    {"ByteOfNoCharacter", "caf\xe9!", "caf\\xe9!"},
    {"CharacterCutShort", "end\xe2\x80", "end\\xe2\\x80"},
    {"Accents", "Příliš žluťoučký kůň", "Příliš žluťoučký kůň"},
    {"DirectionMarkAndJoiner", "שלום\u200f! a\u200db", "שלום\u200f! a\u200db"},
    {"Empty", "", ""},
};

class HtmlTexts : public testing::TestWithParam<HtmlTextCase> {};

TEST_P(HtmlTexts, StayText) {
  std::string page = "<td>";
  AppendHtmlText(page, GetParam().text);
  EXPECT_EQ(page, "<td>" + std::string(GetParam().html));
}

INSTANTIATE_TEST_SUITE_P(Texts, HtmlTexts, testing::ValuesIn(htmlTextCases), RowName());

}  // namespace
