#pragma once
// Telling UTF-8 text from legacy bytes, as both window layers do before they draw a string, and
// writing characters as UTF-8.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The length of the UTF-8 sequence that starts with `lead`, 0 when no sequence starts so.
size_t Utf8SequenceLength(uint8_t lead);

// The characters of `text` when it is valid UTF-8, at most `capacity` of them stored; a valid
// start of a sequence cut off by the end of the string is dropped. -1 when `text` is not UTF-8.
ptrdiff_t DecodeUtf8(std::string_view text, char32_t* characters, size_t capacity);

// Writes `code` in UTF-8 at `out`, which has room for 4 bytes; the bytes written, none for a
// code above U+10FFFF.
constexpr size_t EncodeUtf8(char32_t code, char* out) {
  const auto put = [out](size_t at, char32_t bits) { out[at] = static_cast<char>(bits); };
  if (code < 0x80) return put(0, code), 1;
  if (code < 0x800) return put(0, 0xC0 | code >> 6), put(1, 0x80 | (code & 0x3F)), 2;
  if (code < 0x10000) {
    put(0, 0xE0 | code >> 12);
    put(1, 0x80 | (code >> 6 & 0x3F));
    put(2, 0x80 | (code & 0x3F));
    return 3;
  }
  if (code >= 0x110000) return 0;
  put(0, 0xF0 | code >> 18);
  put(1, 0x80 | (code >> 12 & 0x3F));
  put(2, 0x80 | (code >> 6 & 0x3F));
  put(3, 0x80 | (code & 0x3F));
  return 4;
}

// Appends `code` to `text` in UTF-8; nothing for a code above U+10FFFF.
void AppendUtf8(std::string& text, char32_t code);

// The C1 controls, U+0080 to U+009F, which no text shows.
constexpr bool IsC1Control(char32_t code) {
  return code >= 0x80 && code <= 0x9F;
}

// Whether `text` begins with a C1 control in UTF-8: 0xC2 and a byte below 0xA0.
constexpr bool BeginsWithC1Control(std::string_view text) {
  return text.size() >= 2 && static_cast<uint8_t>(text[0]) == 0xC2 &&
         static_cast<uint8_t>(text[1]) < 0xA0;
}

// The length of the longest prefix of `text` that is valid UTF-8 and ends with a whole sequence:
// `text.size()` exactly when all of it is.
size_t ValidUtf8Length(std::string_view text);
