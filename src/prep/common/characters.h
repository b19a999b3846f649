#pragma once
// What the stages of kestrova-prep say of single ASCII characters, of blanks and of numerals.

#include <algorithm>
#include <string_view>

constexpr bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

constexpr bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The blanks that fields, numbers and cue lines may be padded with.
constexpr bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// One digit or more, and nothing else.
constexpr bool IsDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

// `text` without the blanks at either end.
constexpr std::string_view Trimmed(std::string_view text) {
  size_t first = 0, last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// Decimal digits after blanks and a sign: a number as the reader writes it, which, where
// ParseNumber refuses it, is too large for the reader's frames rather than malformed.
constexpr bool IsSignedDecimal(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  if (text.starts_with('-') || text.starts_with('+')) text.remove_prefix(1);
  return IsDigits(text);
}
