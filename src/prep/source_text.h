#pragma once
// An input file's bytes as numbered lines of UTF-8 text, and what it took to get them.

#include <string>
#include <string_view>
#include <vector>

#include "platform/common/utf8.h"
#include "prep/text_decoding.h"

// A line's text, in the file's bytes or in SourceText's own storage; line N is at N - 1.
using SourceLines = std::vector<std::string_view>;

enum class ByteOrderMark {
  none,
  utf8,
  utf16LittleEndian,
  utf16BigEndian,
  utf32LittleEndian,
  utf32BigEndian
};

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
  DecodedText decoded;  // the whole file as UTF-8
};

// True when `text` is UTF-8 throughout, its last sequence complete.
bool IsWholeUtf8(std::string_view text);

// The legacy encoding that `bytes` are most likely in, as DecodeText guesses it ("WINDOWS-1250");
// empty when they are UTF-8, UTF-16/32 or not text.
std::string LikelyCodePage(std::string_view bytes);

// Decodes `bytes`, which must outlive `text`, in one encoding for the whole file (DecodeText):
// the one `fromCodePage` names, or the one decided from the bytes. False, with `error` set, when
// that name is unknown, the encoding cannot read the bytes or they are not text.
bool ReadSourceText(std::string_view bytes, std::string_view fromCodePage, SourceText& text,
                    std::string& error);

// "UTF-8", "UTF-8 with a byte-order mark", "UTF-16 little-endian", ...
std::string DescribeEncoding(const SourceText& text);
// "LF", "CR LF", "lone CR", "LF and CR LF", with ", no final newline" where so.
std::string DescribeLineEnds(const LineEnds& ends);
