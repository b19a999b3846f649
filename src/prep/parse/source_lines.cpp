#include "prep/parse/source_lines.h"

#include "prep/common/byte_words.h"

namespace {

// The high bit of each byte of `word` that is CR or LF, and of no other.
uint64_t LineEndBytes(uint64_t word) {
  return BytesEqualTo(word, '\n') | BytesEqualTo(word, '\r');
}

}  // namespace

size_t LineEndFrom(std::string_view text, size_t from) {
  return FirstMarkedByte(text, from, LineEndBytes, IsLineEnd);
}

size_t PastLineEnds(std::string_view text, size_t from) {
  return FirstMarkedByte(
      text, from, [](uint64_t word) { return ~LineEndBytes(word) & highBits; },
      [](char c) { return !IsLineEnd(c); });
}

bool LineCursor::Next(std::string_view& line) {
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
