#include "platform/common/utf8.h"

#include <cstring>

namespace {

// The continuation bytes allowed right after `lead`: they exclude overlong forms, surrogates and
// code points above U+10FFFF.
bool ValidSecondByte(uint8_t lead, uint8_t second) {
  if (lead == 0xE0) return second >= 0xA0 && second <= 0xBF;
  if (lead == 0xED) return second >= 0x80 && second <= 0x9F;
  if (lead == 0xF0) return second >= 0x90 && second <= 0xBF;
  if (lead == 0xF4) return second >= 0x80 && second <= 0x8F;
  return (second & 0xC0) == 0x80;
}

}  // namespace

size_t Utf8SequenceLength(uint8_t lead) {
  if (lead < 0x80) return 1;
  // C0 and C1 could only begin overlong forms of ASCII, so they give 0 like a stray continuation
  // byte.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

ptrdiff_t DecodeUtf8(std::string_view text, char32_t* characters, size_t capacity) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  size_t count = 0;
  for (size_t i = 0; i < text.size();) {
    const size_t length = Utf8SequenceLength(bytes[i]);
    if (length == 0) return -1;
    // The mask keeps the lead's payload bits: for E2 82 AC it is 0x0F, leaving 2, and the loop
    // then builds 0x82 and 0x20AC.
    char32_t character = length == 1 ? bytes[i] : bytes[i] & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
      if (i + k == text.size()) return static_cast<ptrdiff_t>(count);  // cut short at the end
      const uint8_t next = bytes[i + k];
      if (k == 1 ? !ValidSecondByte(bytes[i], next) : (next & 0xC0) != 0x80) return -1;
      character = (character << 6) | (next & 0x3F);
    }
    // Characters beyond the capacity are dropped, but checking goes on, so a later bad byte still
    // gives -1.
    if (count < capacity) characters[count++] = character;
    i += length;
  }
  return static_cast<ptrdiff_t>(count);
}

void AppendUtf8(std::string& text, char32_t code) {
  char bytes[4];
  text.append(bytes, EncodeUtf8(code, bytes));
}

size_t ValidUtf8Length(std::string_view text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const size_t size = text.size();
  size_t i = 0;
  while (i < size) {
    // Most text is ASCII: it is passed eight bytes at a time.
    uint64_t word = 0;
    if (i + sizeof word <= size) {
      std::memcpy(&word, bytes + i, sizeof word);
      // The mask tests the top bit of eight bytes at once; a word with one set falls through to
      // the check of a single sequence.
      if ((word & 0x8080808080808080) == 0) {
        i += sizeof word;
        continue;
      }
    }
    const size_t length = Utf8SequenceLength(bytes[i]);
    // As i is below size here, the subtraction cannot wrap.
    if (length == 0 || length > size - i) return i;
    if (length > 1 && !ValidSecondByte(bytes[i], bytes[i + 1])) return i;
    for (size_t k = 2; k < length; ++k) {
      if ((bytes[i + k] & 0xC0) != 0x80) return i;
    }
    i += length;
  }
  return size;
}
