#include "prep/source_lines.h"

#include <bit>
#include <cstring>

namespace {

constexpr uint64_t everyByte = 0x0101010101010101u;
constexpr uint64_t lowSeven = 0x7F7F7F7F7F7F7F7Fu;
constexpr uint64_t highBits = 0x8080808080808080u;

// The high bit of each byte of `word` that is CR or LF, and of no other.
uint64_t LineEndBytes(uint64_t word) {
  const auto zeroBytes = [](uint64_t v) { return ~(((v & lowSeven) + lowSeven) | v) & highBits; };
  return zeroBytes(word ^ ('\n' * everyByte)) | zeroBytes(word ^ ('\r' * everyByte));
}

// The index of the byte of `word` that `mask` (high bits, one a byte) marks first in memory.
size_t FirstMarked(uint64_t mask) {
  if constexpr (std::endian::native == std::endian::little)
    return static_cast<size_t>(std::countr_zero(mask)) / 8;
  else
    return static_cast<size_t>(std::countl_zero(mask)) / 8;
}

// The first byte at or after `from` for which IsLineEnd is `wanted`.
template <bool wanted>
size_t FirstWhere(std::string_view text, size_t from) {
  size_t at = from;
  for (uint64_t word = 0; at + sizeof word <= text.size(); at += sizeof word) {
    std::memcpy(&word, text.data() + at, sizeof word);
    const uint64_t mask = wanted ? LineEndBytes(word) : ~LineEndBytes(word) & highBits;
    if (mask != 0) return at + FirstMarked(mask);
  }
  while (at < text.size() && IsLineEnd(text[at]) != wanted) ++at;
  return at;
}

}  // namespace

size_t LineEndFrom(std::string_view text, size_t from) {
  return FirstWhere<true>(text, from);
}

size_t PastLineEnds(std::string_view text, size_t from) {
  return FirstWhere<false>(text, from);
}

bool LineCursor::Next(std::string_view& line) {
  // Text after the last line end is needed for another line: "a\n" gives one line, not a second
  // empty one.
  if (position_ >= text_.size()) return false;
  lineStart_ = position_;
  ++number_;
  const size_t end = LineEndFrom(text_, position_);
  line = text_.substr(position_, end - position_);
  position_ = end;
  if (end == text_.size()) {
    ends_.finalNewline = false;
    return true;
  }
  if (text_[end] == '\n') {
    ++ends_.lineFeeds;
    // The bound is tested first, as a CR may be the text's last byte. A pair counts once and is
    // passed whole, or its LF would give an extra empty line.
    position_ += 1;
  } else if (end + 1 < text_.size() && text_[end + 1] == '\n') {
    ++ends_.carriageReturnLineFeeds;
    position_ += 2;
  } else {
    ++ends_.carriageReturns;
    position_ += 1;
  }
  return true;
}

std::string LineEndsName(const LineEnds& ends) {
  std::string name;
  const auto kind = [&name](uint64_t count, std::string_view what) {
    if (count == 0) return;
    if (!name.empty()) name += " and ";
    name += what;
  };
  kind(ends.lineFeeds, "LF");
  kind(ends.carriageReturnLineFeeds, "CR LF");
  kind(ends.carriageReturns, "lone CR");
  if (name.empty()) name = "none";
  return ends.finalNewline ? name : name + ", no final newline";
}
