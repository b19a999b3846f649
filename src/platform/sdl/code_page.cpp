/*
 * Turns the program's strings into UTF-32 for drawing and typed UTF-8 into single-byte codes. Both
 * directions use one legacy code page, picked from the user's locale. CodePageStartUp opens the
 * two shared converters; while they are closed, drawing reads non-UTF-8 strings as Latin-1 and
 * typing passes on single-byte characters only.
 */
#include "platform/sdl/code_page.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/common/utf8.h"
#include "platform/sdl/iconv_conversion.h"

namespace {

struct LanguageCodePage {
  std::string_view language;
  std::string_view codePage;
};

// Languages whose Windows ANSI code page is not 1252; every other language gets 1252.
constexpr LanguageCodePage languageCodePages[] = {
    {"cs", "CP1250"}, {"pl", "CP1250"}, {"sk", "CP1250"}, {"hu", "CP1250"}, {"sl", "CP1250"},
    {"hr", "CP1250"}, {"ro", "CP1250"}, {"bs", "CP1250"}, {"sq", "CP1250"}, {"ru", "CP1251"},
    {"uk", "CP1251"}, {"bg", "CP1251"}, {"sr", "CP1251"}, {"be", "CP1251"}, {"mk", "CP1251"},
    {"el", "CP1253"}, {"tr", "CP1254"}, {"az", "CP1254"}, {"he", "CP1255"}, {"ar", "CP1256"},
    {"fa", "CP1256"}, {"ur", "CP1256"}, {"lt", "CP1257"}, {"lv", "CP1257"}, {"et", "CP1257"},
    {"vi", "CP1258"}, {"th", "CP874"},  {"ja", "CP932"},  {"zh", "CP936"},  {"ko", "CP949"}};

IconvConversion legacyToUtf32;  // drawing
IconvConversion utf8ToLegacy;   // typed text

size_t DecodeLegacy(std::string_view text, char32_t* characters, size_t capacity) {
  if (!legacyToUtf32.IsOpen()) {  // no converter: show the bytes as Latin-1
    size_t count = 0;
    for (; count < text.size() && count < capacity; ++count) {
      characters[count] = static_cast<uint8_t>(text[count]);
    }
    return count;
  }
  legacyToUtf32.Reset();
  uint8_t utf32[1024];
  size_t count = 0;
  while (!text.empty() && count < capacity) {
    char* out = reinterpret_cast<char*>(utf32);
    size_t outLeft = sizeof utf32;
    const IconvConversion::Stop stop = legacyToUtf32.Convert(text, out, outLeft);
    // One round yields at most 256 characters. When the buffer fills, `text` has already moved on,
    // so the loop simply converts the rest.
    for (const uint8_t* p = utf32; p < reinterpret_cast<uint8_t*>(out) && count < capacity;
         p += 4) {
      // The bytes come lowest first: 0D 01 00 00 gives U+010D.
      characters[count++] = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<char32_t>(p[3]) << 24);
    }
    // A byte the code page leaves undefined is skipped; a cut multi-byte character ends it.
    if (stop == IconvConversion::Stop::invalidInput) {
      text.remove_prefix(1);
    } else if (stop == IconvConversion::Stop::cutShort) {
      break;
    }
  }
  return count;
}

}  // namespace

std::string_view LegacyCodePageFor(std::string_view locale) {
  // "cs_CZ.UTF-8" is cut to "cs" and gives CP1250; a name without a separator, such as "C", stays
  // whole and ends at CP1252.
  const std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
  for (const LanguageCodePage& row : languageCodePages) {
    if (row.language == language) return row.codePage;
  }
  return "CP1252";
}

std::string_view LocaleName() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* locale = std::getenv(variable);
    // A variable that is set but empty counts as unset, so the next one is tried.
    if (locale != nullptr && *locale != '\0') return locale;
  }
  return {};
}

std::string_view DrawingCodePage() {
  return LegacyCodePageFor(LocaleName());
}

void CodePageStartUp() {
  char codePage[16] = {};
  const std::string_view name = DrawingCodePage();
  // The longest name has 6 characters, so the zeroed array keeps a terminator for iconv_open.
  std::memcpy(codePage, name.data(), name.size());
  // Naming the byte order keeps a byte order mark out of the output and matches how DecodeLegacy
  // assembles characters.
  legacyToUtf32.Open("UTF-32LE", codePage);
  utf8ToLegacy.Open(codePage, "UTF-8");
}

size_t DecodeForDrawing(std::string_view text, char32_t* characters, size_t capacity) {
  const ptrdiff_t count = DecodeUtf8(text, characters, capacity);
  // One invalid sequence sends the whole string to the legacy code page; the two readings are
  // never mixed.
  if (count >= 0) return static_cast<size_t>(count);
  return DecodeLegacy(text, characters, capacity);
}

size_t EncodeTypedText(std::string_view utf8, uint8_t* codes, size_t capacity) {
  size_t count = 0;
  for (size_t i = 0; i < utf8.size() && count < capacity;) {
    // At least 1, so that the loop always advances.
    const size_t length = std::max<size_t>(1, Utf8SequenceLength(static_cast<uint8_t>(utf8[i])));
    const std::string_view character = utf8.substr(i, length);
    i += length;
    if (character.size() == 1) {
      codes[count++] = static_cast<uint8_t>(character[0]);
      continue;
    }
    if (!utf8ToLegacy.IsOpen()) continue;
    utf8ToLegacy.Reset();
    std::string_view in = character;
    // Room for more than one byte, so that a longer result shows: "č" is the single byte E8 in
    // CP1250, while a kanji takes two in CP932 and is dropped.
    char converted[4];
    char* out = converted;
    size_t outLeft = sizeof converted;
    // Only a character that becomes exactly one byte is a key code.
    if (utf8ToLegacy.Convert(in, out, outLeft) == IconvConversion::Stop::finished &&
        out - converted == 1) {
      codes[count++] = static_cast<uint8_t>(converted[0]);
    }
  }
  return count;
}
