#include "prep/common/source_lines.h"

#include "prep/common/byte_words.h"
#include "prep/common/findings.h"
#include "prep/common/workers.h"

namespace {

// The high bit of each byte of `word` that is CR or LF, and of no other.
uint64_t LineEndBytes(uint64_t word) {
  return BytesEqualTo(word, '\n') | BytesEqualTo(word, '\r');
}

// The line ends in [from, to): each CR, and each LF that no CR stands before, as CR LF is one.
uint64_t LineEndsIn(std::string_view text, size_t from, size_t to) {
  if (from == to) return 0;
  const char* bytes = text.data();
  uint64_t ends =
      bytes[from] == '\r' || (bytes[from] == '\n' && (from == 0 || bytes[from - 1] != '\r'));
  // Without branches, so that the compiler counts many bytes at a time.
  for (size_t at = from + 1; at < to; ++at)
    ends += static_cast<uint64_t>(bytes[at] == '\r') +
            static_cast<uint64_t>((bytes[at] == '\n') & (bytes[at - 1] != '\r'));
  return ends;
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
    name = name.empty() ? std::string(what) : Phrase({FindingKind::listedLast, {name, what}});
  };
  kind(ends.lineFeeds, "LF");
  kind(ends.carriageReturnLineFeeds, "CR LF");
  kind(ends.carriageReturns, "lone CR");
  if (name.empty()) name = Phrase({FindingKind::lineEndsNone});
  return ends.finalNewline ? name : Phrase({FindingKind::lineEndsUnfinished, {name}});
}

LineNumbers::LineNumbers(std::string_view text)
    : text_(text), endsBeforeMark_(text.size() / markBytes + 1, 0) {
  constexpr size_t leastMarksShared = 64;
  const size_t marks = endsBeforeMark_.size();
  // Each span between marks counted on its own, over the cores, then summed in order.
  InShares(marks - 1, leastMarksShared, [&](size_t from, size_t to) {
    for (size_t mark = from; mark < to; ++mark)
      endsBeforeMark_[mark + 1] = LineEndsIn(text_, mark * markBytes, (mark + 1) * markBytes);
  });
  for (size_t mark = 1; mark < marks; ++mark) endsBeforeMark_[mark] += endsBeforeMark_[mark - 1];
}

uint64_t LineNumbers::At(size_t offset) const {
  const size_t mark = offset / markBytes;
  return 1 + endsBeforeMark_[mark] + LineEndsIn(text_, mark * markBytes, offset);
}
