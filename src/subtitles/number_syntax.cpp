#include "subtitles/number_syntax.h"

namespace {

// Value of `digit` in `base`, or -1 when it is no digit of that base.
int DigitValue(char digit, int base) {
  int value = -1;
  if (digit >= '0' && digit <= '9') value = digit - '0';
  if (digit >= 'a' && digit <= 'f') value = digit - 'a' + 10;
  if (digit >= 'A' && digit <= 'F') value = digit - 'A' + 10;
  return value < base ? value : -1;
}

// Consumes a base prefix at the front of `text`; 10 when there is none.
int TakeBasePrefix(std::string_view& text) {
  if (text.starts_with('$')) return text.remove_prefix(1), 16;
  if (text.starts_with("0x") || text.starts_with("0X")) return text.remove_prefix(2), 16;
  if (text.starts_with('%')) return text.remove_prefix(1), 2;
  if (text.starts_with('&')) return text.remove_prefix(1), 8;
  return 10;
}

}  // namespace

bool ParseNumber(std::string_view text, int32_t& value) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  const int base = TakeBasePrefix(text);
  if (text.empty()) return false;

  // Decimal numbers are bounded by their sign; prefixed ones by 32 bits.
  const uint64_t limit = base != 10 ? 0xFFFFFFFFu : negative ? 2147483648u : 2147483647u;
  uint64_t magnitude = 0;
  for (const char digit : text) {
    const int digitValue = DigitValue(digit, base);
    if (digitValue < 0) return false;
    magnitude = magnitude * base + digitValue;
    if (magnitude > limit) return false;
  }
  const uint32_t bits = static_cast<uint32_t>(magnitude);
  value = static_cast<int32_t>(negative ? 0u - bits : bits);
  return true;
}
