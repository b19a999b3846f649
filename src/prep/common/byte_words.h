#pragma once
// Text looked at eight bytes at a time, as one word: the search for the few bytes that end a
// line or may begin markup, over lines of any length.

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

inline constexpr uint64_t everyByte = 0x0101010101010101u;
inline constexpr uint64_t highBits = 0x8080808080808080u;

// The high bit of each byte of `word` that is `c`, and of no other.
constexpr uint64_t BytesEqualTo(uint64_t word, char c) {
  constexpr uint64_t lowSeven = 0x7F7F7F7F7F7F7F7Fu;
  const uint64_t v = word ^ (static_cast<uint8_t>(c) * everyByte);
  return ~(((v & lowSeven) + lowSeven) | v) & highBits;
}

// The first byte at or after `from` that `wordMarks` marks in its word (the high bit of each
// such byte) and `marked` says of it alone, or the text's size.
template <typename WordMarks, typename Marked>
size_t FirstMarkedByte(std::string_view text, size_t from, WordMarks wordMarks, Marked marked) {
  size_t at = from;
  for (uint64_t word = 0; at + sizeof word <= text.size(); at += sizeof word) {
    std::memcpy(&word, text.data() + at, sizeof word);
    const uint64_t mask = wordMarks(word);
    if (mask == 0) continue;
    if constexpr (std::endian::native == std::endian::little)
      return at + static_cast<size_t>(std::countr_zero(mask)) / 8;
    else
      return at + static_cast<size_t>(std::countl_zero(mask)) / 8;
  }
  while (at < text.size() && !marked(text[at])) ++at;
  return at;
}
