/*
 * Checks the conversion of whole texts from a numbered code page to UTF-8: the result is appended
 * to the caller's string, and the call returns false for bytes or pages it cannot read. Rows that
 * ought to convert are skipped where the system lacks their page.
 */
#include "platform/text_conversion.h"

#include <gtest/gtest.h>

#include <string>

#include "support/row_name.h"

namespace {

struct ConversionCase {
  const char* name;
  uint16_t codePage;
  std::string bytes;
  bool converts;
  std::string utf8;
};

// One bad byte refuses the whole text: in "a\xD6" the "a" is readable, but D6 begins a two-byte
// character that never ends. Rows that fail leave the expected text empty, and it is not compared.
const ConversionCase conversionCases[] = {
    {"Czech in 1250", 1250, "\x9E\x6Blu\x9D", true, "žkluť"},
    {"Chinese in GBK", 936, "\xD6\xD0\xCE\xC4", true, "中文"},
    {"a letter in GB18030's four bytes", 54936, "\x81\x30\x89\x38", true, "ß"},
    {"Traditional Chinese in Big5", 950, "\xA4\xA4\xA4\xE5", true, "中文"},
    {"Japanese in Shift_JIS", 932, "\x82\xA0\x8A\xBF", true, "あ漢"},
    {"Korean in EUC-KR", 949, "\xC7\xD1\xB1\xDB", true, "한글"},
    {"Russian in KOI8-R", 20866, "\xF2\xD5\xD3\xD8", true, "Русь"},
    {"Ukrainian in KOI8-U", 21866, "\xA4", true, "є"},
    {"an undefined byte", 1252, "ab\x81", false, ""},
    {"a character cut off at the end", 936, "a\xD6", false, ""},
    {"a code page the system lacks", 9999, "abc", false, ""},
};

class CodePageConversion : public testing::TestWithParam<ConversionCase> {};

TEST_P(CodePageConversion, AppendsTheTextOrRefusesBytesItCannotRead) {
  // Not every system has every page: Wine lacks GB18030, which Windows has.
  std::string probe;
  // Probes with a plain letter, and only for rows that should convert, so the row with the missing
  // page 9999 still runs.
  if (GetParam().converts && !ConvertCodePageToUtf8(GetParam().codePage, "a", probe)) {
    GTEST_SKIP() << "the system lacks code page " << GetParam().codePage;
  }
  // The mark in front shows that the text is appended and does not replace what was there.
  std::string utf8 = "<";
  const bool converted = ConvertCodePageToUtf8(GetParam().codePage, GetParam().bytes, utf8);
  EXPECT_EQ(converted, GetParam().converts);
  if (GetParam().converts) {
    EXPECT_EQ(utf8, "<" + GetParam().utf8);
  }
}

INSTANTIATE_TEST_SUITE_P(, CodePageConversion, testing::ValuesIn(conversionCases), RowName());

TEST(LongCodePageText, IsConvertedWhole) {
  // E9 is "é" in 1252 and takes two bytes in UTF-8, so 100000 bytes must grow to 200000 without
  // being cut.
  const std::string bytes(100000, '\xE9');
  std::string utf8;
  ASSERT_TRUE(ConvertCodePageToUtf8(1252, bytes, utf8));
  std::string expected;
  for (int i = 0; i < 100000; ++i) expected += "é";
  EXPECT_EQ(utf8, expected);
}

}  // namespace
