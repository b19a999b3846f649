#pragma once
// The lines of a decoded file, one at a time: a film's file is never held as a table of lines.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What a file's lines end with, counted.
struct LineEnds {
  uint64_t lineFeeds = 0;
  uint64_t carriageReturnLineFeeds = 0;
  uint64_t carriageReturns = 0;
  bool finalNewline = true;
};

inline bool IsLineEnd(char c) {
  return c == '\n' || c == '\r';
}

// Where the line that stands at or after `from` ends: the first CR or LF there, or the end of
// the text. Eight bytes at a time, for lines of any length.
size_t LineEndFrom(std::string_view text, size_t from);
// The first byte at or after `from` that is no CR or LF: a run of empty lines passed at once.
size_t PastLineEnds(std::string_view text, size_t from);

// Lines ended by LF, CR LF or a lone CR, as the reader reads them, but whole. Line numbers count
// from 1 and never wrap.
class LineCursor {
 public:
  explicit LineCursor(std::string_view text) : text_(text) {}

  // The next line; false at the end of the text.
  bool Next(std::string_view& line);
  // The number of the line Next gave last.
  uint64_t Number() const { return number_; }
  // Where the line Next gave last begins, in the text.
  size_t Offset() const { return lineStart_; }
  // The text from `from` up to where the cursor stands (after the last line's end).
  std::string_view Since(size_t from) const { return text_.substr(from, position_ - from); }
  const LineEnds& Ends() const { return ends_; }

 private:
  std::string_view text_;
  size_t position_ = 0;
  size_t lineStart_ = 0;
  uint64_t number_ = 0;
  LineEnds ends_;
};

// The numbers of the lines that offsets of a text stand in, as LineCursor numbers them: the line
// ends before a mark every `markBytes` are counted once, those after it at each question. A cue
// keeps where its text stands, and its line is found from that when a finding asks for it.
class LineNumbers {
 public:
  LineNumbers() = default;
  explicit LineNumbers(std::string_view text);
  // The number of the line that holds `offset`, or of the line a line end there ends.
  uint64_t At(size_t offset) const;

 private:
  static constexpr size_t markBytes = size_t{1} << 16;
  std::string_view text_;
  std::vector<uint64_t> endsBeforeMark_{0};
};

// "LF", "CR LF", "lone CR", "LF and CR LF", with ", no final newline" where so.
std::string LineEndsName(const LineEnds& ends);
