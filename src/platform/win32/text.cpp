#include "platform/win32/text.h"

#include <windows.h>

#include "platform/common/utf8.h"

namespace {

// A program string has at most 255 bytes, so at most 255 characters.
constexpr size_t maxCharacters = 256;
char32_t characters[maxCharacters];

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

}  // namespace

size_t WideTextFor(std::string_view text, wchar_t* wide, size_t capacity) {
  const ptrdiff_t count = DecodeUtf8(text, characters, maxCharacters);
  if (count >= 0) return ToUtf16(characters, static_cast<size_t>(count), wide, capacity);
  if (text.empty()) return 0;
  const int units = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide,
                                        static_cast<int>(capacity));
  return units > 0 ? static_cast<size_t>(units) : 0;
}
