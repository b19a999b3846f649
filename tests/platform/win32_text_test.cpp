// The Windows layer's text for kestrova-prep and the window, run under Wine in an English
// locale (ANSI code page 1252).
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/drawn_text.h"
#include "platform/text_conversion.h"
#include "row_name.h"

namespace {

// The returned count becomes the string's length, so the buffer needs no terminator. A row may
// decode to at most 64 characters.
std::u32string Decoded(std::string_view text) {
  char32_t characters[64];
  return std::u32string(characters, DecodeForDrawing(text, characters, 64));
}

struct DecodingCase {
  const char* name;
  std::string text;
  std::u32string characters;
};

// A cut last character does not turn the text into code page text: "ab\xC5" loses its last byte
// instead of showing it as U+00C5. "\x8A\xE9" cannot be UTF-8, so each byte goes through 1252. The
// literal with the undefined bytes is split before "b" because the hex escape would otherwise take
// that letter in.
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
  // The expected characters of the code page rows hold only under 1252.
  ASSERT_EQ(GetACP(), 1252u) << "the tests run in an English locale";
  EXPECT_EQ(Decoded(GetParam().text), GetParam().characters);
}

INSTANTIATE_TEST_SUITE_P(, Win32Decoding, testing::ValuesIn(decodingCases), RowName());

TEST(Win32DrawnText, NamesTheAnsiCodePageAndTheUsersLocale) {
  CodePageStartUp();
  EXPECT_EQ(DrawingCodePage(), "CP1252");
  EXPECT_EQ(LocaleName(), "en-US");
}

struct ConversionCase {
  const char* name;
  uint16_t codePage;
  std::string bytes;
  bool converted;
  std::string utf8;
};

// The 1251 and KOI8-R rows hold different bytes for the same word and so expect the same UTF-8. In
// the refused rows one bad byte is enough, even after a convertible "a"; their utf8 stays empty
// because it is not compared.
const ConversionCase conversionCases[] = {
    {"Czech in 1250", 1250, "P\xF8\xED\x6C\x69\x9A \x9Elu\x9Dou\xE8k\xFD", true,
     "P\xC5\x99\xC3\xADli\xC5\xA1 \xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD"},
    {"Russian in 1251", 1251, "\xCF\xF0\xE8", true, "\xD0\x9F\xD1\x80\xD0\xB8"},
    {"KOI8-R", 20866, "\xF0\xD2\xC9", true, "\xD0\x9F\xD1\x80\xD0\xB8"},
    {"Japanese in 932", 932, "\x89\x66\x89\xE6", true, "\xE6\x98\xA0\xE7\x94\xBB"},
    {"a byte 1250 leaves undefined", 1250, "a\x81", false, ""},
    {"a lead byte of 932 cut off", 932, "a\x89", false, ""},
    {"a code page Windows lacks", 9999, "a", false, ""},
};

class Win32Conversion : public testing::TestWithParam<ConversionCase> {};

TEST_P(Win32Conversion, AppendsUtf8OrRefusesTheWholeText) {
  // The mark in front shows that the conversion appends to the string and does not overwrite it.
  std::string utf8 = ">";
  EXPECT_EQ(ConvertCodePageToUtf8(GetParam().codePage, GetParam().bytes, utf8),
            GetParam().converted);
  if (GetParam().converted) {
    EXPECT_EQ(utf8, ">" + GetParam().utf8);
  }
}

INSTANTIATE_TEST_SUITE_P(, Win32Conversion, testing::ValuesIn(conversionCases), RowName());

}  // namespace
