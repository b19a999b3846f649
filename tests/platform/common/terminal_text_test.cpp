#include "platform/common/terminal_text.h"

#include <gtest/gtest.h>

#include "support/row_name.h"

namespace {

struct EscapeCase {
  const char* name;
  std::string_view text;
  std::string_view shown;
};

const EscapeCase escapeCases[] = {
    {"TerminalCommands", "\x1b]0;title\x07\x1b[2J", "\\x1b]0;title\\x07\\x1b[2J"},
    {"TabAndDelete", "tab\there\x7f", "tab\\x09here\\x7f"},
    {"LettersAndSymbols", "café ☺ 映画 \xf0\x9f\x8e\xac", "café ☺ 映画 \xf0\x9f\x8e\xac"},
    {"LoneC1Byte",
     "\x9b"
     "2J",
     "\\x9b2J"},
    {"C1Control",
     "\xC2\x9B"
     "2J",
     "\\xc2\\x9b2J"},
    {"SequenceCutShort", "a\xe2\x80", "a\\xe2\\x80"},
    {"RightToLeftOverride", "film\u202egnp.sub", "film\\xe2\\x80\\xaegnp.sub"},
    {"LeftToRightEmbedding", "\u202aa", "\\xe2\\x80\\xaaa"},
    {"PopDirectionalFormatting", "a\u202c", "a\\xe2\\x80\\xac"},
    {"Isolates", "\u2066x\u2069", "\\xe2\\x81\\xa6x\\xe2\\x81\\xa9"},
    {"ZeroWidthSpace", "a\u200bb", "a\\xe2\\x80\\x8bb"},
    {"RightToLeftMark", "a\u200f", "a\\xe2\\x80\\x8f"},
    {"ByteOrderMark", "\ufeffa", "\\xef\\xbb\\xbfa"},
    {"LineSeparator", "a\u2028b", "a\\xe2\\x80\\xa8b"},
    {"WordJoiner", "a\u2060b", "a\\xe2\\x81\\xa0b"},
    {"ArabicLetterMark", "\u061c", "\\xd8\\x9c"},
    {"TagCharacter", "\U000E0041", "\\xf3\\xa0\\x81\\x81"},
    {"NextToTheInvisible", "\u200a\u2010\u2065\u2070", "\u200a\u2010\u2065\u2070"},
};

class Escaping : public testing::TestWithParam<EscapeCase> {};

TEST_P(Escaping, ShowsOnATerminalOnlyWhatDrawsAsItself) {
  EXPECT_EQ(Escaped(GetParam().text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Texts, Escaping, testing::ValuesIn(escapeCases), RowName());

}  // namespace
