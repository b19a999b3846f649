#include "platform/win32/text.h"

#include "platform/common/utf8.h"
#include "platform/drawn_text.h"

namespace {

// A program string has at most 255 bytes, so at most 255 characters.
constexpr size_t maxCharacters = 256;
char32_t characters[maxCharacters];
wchar_t legacyWide[maxCharacters];

// The characters as UTF-16, those beyond the plane of 16-bit units as surrogate pairs.
size_t ToUtf16(const char32_t* text, size_t count, wchar_t* wide, size_t capacity) {
  size_t units = 0;
  for (size_t i = 0; i < count; ++i) {
    const char32_t c = text[i];
    if (c < 0x10000) {
      if (units == capacity) break;
      wide[units++] = static_cast<wchar_t>(c);
      continue;
    }
    if (units + 2 > capacity) break;
    wide[units++] = static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
    wide[units++] = static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
  }
  return units;
}

// A byte that the code page leaves undefined (0x9D in 1252) comes back from Windows as the C1
// control of the same number, which GDI draws as a box; like a byte that iconv refuses on
// Linux, it is no character and is left out. No code page defines a C1 control.
bool UndefinedInCodePage(char32_t c) {
  return c >= 0x80 && c <= 0x9F;
}

size_t DecodeLegacy(std::string_view text, char32_t* decoded, size_t capacity) {
  if (text.empty()) return 0;
  const size_t bytes = text.size() < maxCharacters ? text.size() : maxCharacters;
  const int units = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(bytes), legacyWide,
                                        static_cast<int>(maxCharacters));
  size_t count = 0;
  for (int i = 0; i < units && count < capacity; ++i) {
    char32_t c = legacyWide[i];
    const bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < units && legacyWide[i + 1] >= 0xDC00 &&
                      legacyWide[i + 1] <= 0xDFFF;
    if (pair) c = 0x10000 + ((c - 0xD800) << 10) + (legacyWide[++i] - 0xDC00);
    if (!UndefinedInCodePage(c)) decoded[count++] = c;
  }
  return count;
}

}  // namespace

size_t DecodeForDrawing(std::string_view text, char32_t* decoded, size_t capacity) {
  const ptrdiff_t count = DecodeUtf8(text, decoded, capacity);
  if (count >= 0) return static_cast<size_t>(count);
  return DecodeLegacy(text, decoded, capacity);
}

size_t WideTextFor(std::string_view text, wchar_t* wide, size_t capacity) {
  return ToUtf16(characters, DecodeForDrawing(text, characters, maxCharacters), wide, capacity);
}

int AdvanceSum(HDC dc, const wchar_t* wide, size_t count, INT* advances) {
  int width = 0;
  for (size_t i = 0; i < count; ++i) {
    INT advance = 0;
    GetCharWidth32W(dc, wide[i], wide[i], &advance);
    advances[i] = advance;
    width += advance;
  }
  return width;
}
