/*
 * Turns a file's bytes into UTF-8 lines and words the outcome for a user. ReadSourceText has
 * DecodeText settle the encoding, then cuts the decoded text into views and tallies the line ends
 * in the same pass. Only for a legacy encoding does it go on to record the code page and count the
 * lines that changed. The two Describe functions work from those stored results alone, so they
 * belong after a successful read.
 */
#include "prep/source_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/common/utf8.h"
#include "prep/text_decoding.h"

namespace {

// The default stands for UTF-8 alone: DecodeText sets the flag just for encodings that have a
// mark, and no legacy one does.
ByteOrderMark MarkOf(const EncodingDecision& decision) {
  if (!decision.byteOrderMark) return ByteOrderMark::none;
  switch (decision.encoding) {
    case TextEncoding::utf16LittleEndian:
      return ByteOrderMark::utf16LittleEndian;
    case TextEncoding::utf16BigEndian:
      return ByteOrderMark::utf16BigEndian;
    case TextEncoding::utf32LittleEndian:
      return ByteOrderMark::utf32LittleEndian;
    case TextEncoding::utf32BigEndian:
      return ByteOrderMark::utf32BigEndian;
    default:
      return ByteOrderMark::utf8;
  }
}

std::string FailureText(const DecodeFailure& failure, std::string_view fromCodePage) {
  switch (failure.kind) {
    case DecodeFailureKind::unknownName:
      return "unknown code page \"" + std::string(fromCodePage) +
             "\" (try CP1250, CP1251, CP1252, GBK)";
    case DecodeFailureKind::notText:
      return "not a text file";
    case DecodeFailureKind::invalidBytes:
      break;
  }
  return "not " + std::string(EncodingName(failure.encoding)) + " text: the byte at offset " +
         std::to_string(failure.offset) + " cannot be read in it";
}

// The lines that hold text re-encoded from a legacy code page, the first and how many.
void CountReencodedLines(SourceText& text) {
  for (size_t i = 0; i < text.lines.size(); ++i) {
    const std::string_view line = text.lines[i];
    const auto isHigh = [](char c) { return static_cast<uint8_t>(c) >= 0x80; };
    // A line of pure ASCII came through the decoding with no high byte, so it does not count as
    // re-encoded.
    if (std::none_of(line.begin(), line.end(), isHigh)) continue;
    if (text.reencodedLines++ == 0) text.firstReencodedLine = static_cast<int>(i) + 1;
  }
}

// Lines ended by LF, CR LF or a lone CR, as the reader reads them, but whole.
SourceLines SplitLines(std::string_view bytes, LineEnds& ends) {
  SourceLines lines;
  // Counted without a branch, which the compiler does many bytes at a time.
  size_t lineFeeds = 0;
  for (const char c : bytes) lineFeeds += static_cast<size_t>(c == '\n');
  // One more than the LFs, for a last line that has none.
  lines.reserve(lineFeeds + 1);
  size_t start = 0;
  // The next LF and the next CR, each searched for again once passed.
  size_t lineFeed = bytes.find('\n');
  size_t carriageReturn = bytes.find('\r');
  // Text that ends in a line end gives no extra empty line, and empty text gives no lines with
  // finalNewline still true.
  while (start < bytes.size()) {
    // A search that found nothing leaves npos, which is never below `start`, so the rest of the
    // text is not scanned again for every line.
    if (lineFeed < start) lineFeed = bytes.find('\n', start);
    if (carriageReturn < start) carriageReturn = bytes.find('\r', start);
    const size_t end = std::min(lineFeed, carriageReturn);
    lines.push_back(bytes.substr(start, end - start));
    // "a\r\nb\rc" gives a, b and c, with one CR LF, one lone CR and no final newline.
    if (end == std::string_view::npos) {
      ends.finalNewline = false;
      break;
    }
    if (bytes[end] == '\n') {
      ++ends.lineFeeds;
      start = end + 1;
    } else if (end + 1 < bytes.size() && bytes[end + 1] == '\n') {
      ++ends.carriageReturnLineFeeds;
      start = end + 2;
    } else {
      ++ends.carriageReturns;
      start = end + 1;
    }
  }
  return lines;
}

}  // namespace

bool IsWholeUtf8(std::string_view text) {
  return ValidUtf8Length(text) == text.size();
}

std::string LikelyCodePage(std::string_view bytes) {
  DecodedText decoded;
  DecodeFailure failure;
  if (!DecodeText(bytes, "", decoded, failure)) return {};
  if (decoded.decision.basis != EncodingBasis::guessed) return {};
  return std::string(EncodingName(decoded.decision.encoding));
}

bool ReadSourceText(std::string_view bytes, std::string_view fromCodePage, SourceText& text,
                    std::string& error) {
  DecodeFailure failure;
  // `text` should be newly made: the line-end and re-encoded counts are added to, not reset.
  if (!DecodeText(bytes, fromCodePage, text.decoded, failure)) {
    error = FailureText(failure, fromCodePage);
    return false;
  }
  const EncodingDecision& decision = text.decoded.decision;
  text.mark = MarkOf(decision);
  text.lines = SplitLines(text.decoded.text, text.ends);
  // Relies on the order of TextEncoding, where the Unicode encodings come first and utf32BigEndian
  // is the last of them.
  const bool legacy = decision.encoding > TextEncoding::utf32BigEndian;
  if (!legacy) return true;
  text.codePageGuessed = decision.basis == EncodingBasis::guessed;
  // A name the user gave is kept as typed, so "cp1250" is not turned into "WINDOWS-1250".
  text.codePage = text.codePageGuessed ? std::string(EncodingName(decision.encoding))
                                       : std::string(fromCodePage);
  CountReencodedLines(text);
  return true;
}

std::string DescribeEncoding(const SourceText& text) {
  switch (text.mark) {
    case ByteOrderMark::utf16LittleEndian:
      return "UTF-16 little-endian";
    case ByteOrderMark::utf16BigEndian:
      return "UTF-16 big-endian";
    case ByteOrderMark::utf32LittleEndian:
      return "UTF-32 little-endian";
    case ByteOrderMark::utf32BigEndian:
      return "UTF-32 big-endian";
    case ByteOrderMark::utf8:
      return "UTF-8 with a byte-order mark";
    case ByteOrderMark::none:
      break;
  }
  if (text.codePage.empty()) return "UTF-8";
  return text.codePage + (text.codePageGuessed ? " (guessed)" : " (as given)");
}

std::string DescribeLineEnds(const LineEnds& ends) {
  std::string kinds;
  const auto add = [&kinds](int count, std::string_view name) {
    if (count == 0) return;
    if (!kinds.empty()) kinds += " and ";
    kinds += name;
  };
  add(ends.lineFeeds, "LF");
  add(ends.carriageReturnLineFeeds, "CR LF");
  add(ends.carriageReturns, "lone CR");
  // A single line without an end reads "none, no final newline".
  if (kinds.empty()) kinds = "none";
  return ends.finalNewline ? kinds : kinds + ", no final newline";
}
