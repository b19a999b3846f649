// How the Windows layer reads text that is not UTF-8, for kestrova-prep and the window alike, run
// under Wine in an English locale (ANSI code page 1252).
#include "platform/drawn_text.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "support/row_name.h"

namespace {

std::u32string Decoded(std::string_view text) {
  char32_t characters[64];
  return std::u32string(characters, DecodeForDrawing(text, characters, 64));
}

struct DecodingCase {
  const char* name;
  std::string text;
  std::u32string characters;
};

const DecodingCase decodingCases[] = {
    {"UTF-8", "\xC5\xA0koda", U"\u0160koda"},
    {"UTF-8 cut in its last character", "ab\xC5", U"ab"},
    {"CP1252 bytes", "\x8A\xE9", U"\u0160\u00E9"},
    // As on Linux, where iconv refuses them: Windows itself would give C1 controls, drawn as boxes.
    {"bytes CP1252 leaves undefined are left out",
     "a\x81\x8D\x8F\x90\x9D"
     "b",
     U"ab"},
};

class Win32Decoding : public testing::TestWithParam<DecodingCase> {};

TEST_P(Win32Decoding, DrawsValidUtf8AsUtf8AndAnythingElseAsTheAnsiCodePage) {
  ASSERT_EQ(GetACP(), 1252u) << "the tests run in an English locale";
  EXPECT_EQ(Decoded(GetParam().text), GetParam().characters);
}

INSTANTIATE_TEST_SUITE_P(, Win32Decoding, testing::ValuesIn(decodingCases), RowName());

TEST(Win32DrawnText, NamesTheAnsiCodePageAndTheUsersLocale) {
  CodePageStartUp();
  EXPECT_EQ(DrawingCodePage(), "CP1252");
  EXPECT_EQ(LocaleName(), "en-US");
}

}  // namespace
