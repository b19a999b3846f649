#pragma once
// An input file's bytes as numbered lines of UTF-8 text, and what it took to get them.

#include <deque>
#include <string>
#include <string_view>
#include <vector>

// A line's text, in the file's bytes or in SourceText's own storage; line N is at N - 1.
using SourceLines = std::vector<std::string_view>;

enum class ByteOrderMark { none, utf8, utf16LittleEndian, utf16BigEndian };

struct LineEnds {
  int lineFeeds = 0;
  int carriageReturnLineFeeds = 0;
  int carriageReturns = 0;
  bool finalNewline = true;
};

struct SourceText {
  SourceText() = default;
  SourceText(const SourceText&) = delete;  // the lines point into it
  SourceText& operator=(const SourceText&) = delete;

  SourceLines lines;
  ByteOrderMark mark = ByteOrderMark::none;
  LineEnds ends;
  std::string codePage;  // that of the lines re-encoded to UTF-8; empty when none was
  bool codePageGuessed = false;
  int reencodedLines = 0;
  int firstReencodedLine = 0;
  std::string utf16Decoded;           // the text of a UTF-16 file
  std::deque<std::string> reencoded;  // the re-encoded lines
};

// True when `text` is UTF-8 throughout, its last sequence complete.
bool IsWholeUtf8(std::string_view text);

// Appends `code` to `text` in UTF-8.
void AppendUtf8(std::string& text, char32_t code);

// The code page that legacy `bytes` most likely are in, as uchardet guesses it; empty when it
// cannot tell.
std::string LikelyCodePage(std::string_view bytes);

// Decodes `bytes`, which must outlive `text`: a UTF-16 file (by its byte-order mark) is converted
// whole; then every line that is not UTF-8 is re-encoded from `fromCodePage`, or from the code page
// uchardet guesses for those lines. False, with `error` set, when that code page is unknown or
// cannot be told.
bool ReadSourceText(std::string_view bytes, std::string_view fromCodePage, SourceText& text,
                    std::string& error);

// "UTF-8", "UTF-8 with a byte-order mark", "UTF-16 little-endian", ...
std::string DescribeEncoding(const SourceText& text);
// "LF", "CR LF", "lone CR", "LF and CR LF", with ", no final newline" where so.
std::string DescribeLineEnds(const LineEnds& ends);
