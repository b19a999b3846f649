/*
 * Checks the choice of a legacy code page from the locale's language, and the conversions that use
 * it in both directions: subtitle bytes to characters for drawing, and typed UTF-8 to single
 * bytes. The conversion tests share one start-up under a Czech locale, so their expected values
 * are those of CP1250.
 */
#include "platform/sdl/code_page.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/row_name.h"

namespace {

struct LocaleCase {
  const char* locale;
  const char* codePage;
};

// Encoding, country and modifier may be absent, as in "sr". A locale without a language of its
// own, "C.UTF-8" or empty, falls back to CP1252.
const LocaleCase localeCases[] = {
    {"cs_CZ.UTF-8", "CP1250"}, {"pl_PL", "CP1250"},       {"ru_RU.UTF-8", "CP1251"},
    {"uk_UA", "CP1251"},       {"el_GR.UTF-8", "CP1253"}, {"de_DE.UTF-8", "CP1252"},
    {"en_US@euro", "CP1252"},  {"C.UTF-8", "CP1252"},     {"", "CP1252"},
    {"sr", "CP1251"}};

class Locale : public testing::TestWithParam<LocaleCase> {};

TEST_P(Locale, PicksTheWindowsCodePageOfItsLanguage) {
  EXPECT_EQ(LegacyCodePageFor(GetParam().locale), GetParam().codePage);
}

INSTANTIATE_TEST_SUITE_P(, Locale, testing::ValuesIn(localeCases),
                         [](const testing::TestParamInfo<LocaleCase>& info) {
                           const std::string name = TestName(info.param.locale);
                           // GoogleTest refuses an empty test name, which the empty locale would
                           // give.
                           return name.empty() ? "empty" : name;
                         });

std::u32string Decoded(std::string_view text) {
  char32_t characters[64];
  // The decoder returns how many characters it wrote, at most the 64 it is told of.
  return std::u32string(characters, DecodeForDrawing(text, characters, 64));
}

class CzechCodePage : public testing::Test {
 protected:
  // Once for the whole binary: starting the code page again would leak its converters.
  static void SetUpTestSuite() {
    // Two suites use this set-up, hence the static that runs it once. The locale must be set
    // before CodePageStartUp, which picks the code page from it.
    [[maybe_unused]] static const bool started =
        (setenv("LC_ALL", "cs_CZ.UTF-8", 1), CodePageStartUp(), true);
  }
};

struct DecodingCase {
  const char* name;
  std::string text;
  std::u32string characters;
};

// A sequence cut off at the very end is dropped and the rest stays UTF-8. Any other fault makes
// the whole text legacy: C0 AF, an overlong "/", is drawn as the two CP1250 characters of its
// bytes.
const DecodingCase decodingCases[] = {
    {"ASCII", "Hello", U"Hello"},
    {"UTF-8", "\xC5\xA0koda", U"\u0160koda"},
    {"UTF-8 cut in its last character", "ab\xC5", U"ab"},
    {"UTF-8 cut in a three-byte character", "ab\xE2\x82", U"ab"},
    {"CP1250 bytes", "\x8Akoda", U"\u0160koda"},
    {"a lone continuation byte", "a\x9A", U"a\u0161"},
    {"an overlong form is no UTF-8", "\xC0\xAF", U"\u0154\u017B"},
    {"an encoded surrogate is no UTF-8", "\xED\xA0\x80", U"\u00ED\u00A0\u20AC"},
    {"a cut sequence before the end is no UTF-8",
     "\xC5"
     "a",
     U"\u0139a"},
};

// Adds the parameter through WithParamInterface because the fixture is already a testing::Test;
// TestWithParam would bring in a second one.
class CzechDecoding : public CzechCodePage, public testing::WithParamInterface<DecodingCase> {};

TEST_P(CzechDecoding, DrawsValidUtf8AsUtf8AndAnythingElseAsTheLegacyCodePage) {
  EXPECT_EQ(Decoded(GetParam().text), GetParam().characters);
}

INSTANTIATE_TEST_SUITE_P(, CzechDecoding, testing::ValuesIn(decodingCases), RowName());

TEST_F(CzechCodePage, TypedCharactersBecomeCodePageBytes) {
  uint8_t codes[16];
  const size_t count = EncodeTypedText("+\xC5\xA0\xE2\x82\xAC\xE4\xB8\x80", codes, sizeof codes);
  // "+", "Š" (0x8A), "€" (0x80); the CJK character has no byte in CP1250.
  EXPECT_EQ(std::vector<uint8_t>(codes, codes + count), (std::vector<uint8_t>{'+', 0x8A, 0x80}));
}

}  // namespace
