#include "prep/source_lines.h"

namespace {

size_t NextAt(std::string_view text, char c, size_t from, size_t known) {
  if (known >= from && from > 0) return known;
  const size_t at = text.find(c, from);
  return at == std::string_view::npos ? text.size() : at;
}

}  // namespace

bool LineCursor::Next(std::string_view& line) {
  if (position_ >= text_.size()) return false;
  lineStart_ = position_;
  ++number_;
  nextFeed_ = NextAt(text_, '\n', position_, nextFeed_);
  nextCarriage_ = NextAt(text_, '\r', position_, nextCarriage_);
  const size_t end = nextFeed_ < nextCarriage_ ? nextFeed_ : nextCarriage_;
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
