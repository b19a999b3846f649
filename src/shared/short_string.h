#pragma once
// A single-byte string of at most 255 characters kept with its length, for values that must
// not allocate: upper-cased names and time labels.

#include <cstdint>
#include <string_view>

inline constexpr uint16_t shortStringCapacity = 255;

struct ShortString {
  uint8_t length;
  char text[shortStringCapacity];
};

inline std::string_view AsView(const ShortString& string) {
  return {string.text, string.length};
}
