#include "prep/source_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/common/utf8.h"
#include "platform/sdl/text_encoding.h"

namespace {

constexpr std::string_view utf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view utf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view utf16BigEndianMark = "\xFE\xFF";

ByteOrderMark MarkOf(std::string_view bytes) {
  if (bytes.starts_with(utf8Mark)) return ByteOrderMark::utf8;
  if (bytes.starts_with(utf16LittleEndianMark)) return ByteOrderMark::utf16LittleEndian;
  if (bytes.starts_with(utf16BigEndianMark)) return ByteOrderMark::utf16BigEndian;
  return ByteOrderMark::none;
}

// The file's bytes as UTF-8 or single-byte text, without its byte-order mark; a UTF-16 file is
// converted into `decoded`.
bool WithoutMark(std::string_view bytes, ByteOrderMark mark, std::string_view& text,
                 std::string& decoded, std::string& error) {
  switch (mark) {
    case ByteOrderMark::none:
      text = bytes;
      return true;
    case ByteOrderMark::utf8:
      text = bytes.substr(utf8Mark.size());
      return true;
    case ByteOrderMark::utf16LittleEndian:
    case ByteOrderMark::utf16BigEndian:
      break;
  }
  const bool little = mark == ByteOrderMark::utf16LittleEndian;
  if (ConvertToUtf8(bytes.substr(2), little ? "UTF-16LE" : "UTF-16BE", decoded)) {
    text = decoded;
    return true;
  }
  error = "cannot convert UTF-16 on this system";
  return false;
}

// The non-UTF-8 lines, one a line, for the code page guess.
std::string ForeignBytes(const SourceLines& lines) {
  std::string bytes;
  for (const std::string_view line : lines) {
    if (!IsWholeUtf8(line)) (bytes += line) += '\n';
  }
  return bytes;
}

bool ReencodeLines(SourceText& text, std::string& error) {
  for (size_t i = 0; i < text.lines.size(); ++i) {
    std::string_view& line = text.lines[i];
    if (IsWholeUtf8(line)) continue;
    std::string utf8;
    if (!ConvertToUtf8(line, text.codePage, utf8)) {
      error = "unknown code page \"" + text.codePage + "\" (try CP1250, CP1251, CP1252, GBK)";
      return false;
    }
    line = text.reencoded.emplace_back(std::move(utf8));
    if (text.reencodedLines++ == 0) text.firstReencodedLine = static_cast<int>(i) + 1;
  }
  return true;
}

// Lines ended by LF, CR LF or a lone CR, as the reader reads them, but whole.
SourceLines SplitLines(std::string_view bytes, LineEnds& ends) {
  SourceLines lines;
  // Counted without a branch, which the compiler does many bytes at a time.
  size_t lineFeeds = 0;
  for (const char c : bytes) lineFeeds += static_cast<size_t>(c == '\n');
  lines.reserve(lineFeeds + 1);
  size_t start = 0;
  // The next LF and the next CR, each searched for again once passed.
  size_t lineFeed = bytes.find('\n');
  size_t carriageReturn = bytes.find('\r');
  while (start < bytes.size()) {
    if (lineFeed < start) lineFeed = bytes.find('\n', start);
    if (carriageReturn < start) carriageReturn = bytes.find('\r', start);
    const size_t end = std::min(lineFeed, carriageReturn);
    lines.push_back(bytes.substr(start, end - start));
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
  // ASCII is UTF-8; most of a subtitle file is ASCII, and this runs over all of it, so it is
  // passed eight bytes at a time.
  constexpr uint64_t highBits = 0x8080808080808080;
  uint64_t word = 0;
  while (text.size() >= sizeof word) {
    std::memcpy(&word, text.data(), sizeof word);
    if ((word & highBits) != 0) break;
    text.remove_prefix(sizeof word);
  }
  const auto isAscii = [](char c) { return static_cast<uint8_t>(c) < 0x80; };
  text.remove_prefix(
      static_cast<size_t>(std::find_if_not(text.begin(), text.end(), isAscii) - text.begin()));
  if (DecodeUtf8(text, nullptr, 0) < 0) return false;
  // DecodeUtf8 forgives a sequence cut short at the very end, which a whole file must not have.
  size_t lead = text.size();
  while (lead > 0 && lead + 4 > text.size() &&
         (static_cast<uint8_t>(text[lead - 1]) & 0xC0) == 0x80)
    --lead;
  if (lead == 0) return text.empty();
  const size_t length = Utf8SequenceLength(static_cast<uint8_t>(text[lead - 1]));
  return lead - 1 + length <= text.size();
}

void AppendUtf8(std::string& text, char32_t code) {
  if (code < 0x80) {
    text += static_cast<char>(code);
  } else if (code < 0x800) {
    text += static_cast<char>(0xC0 | code >> 6);
    text += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    text += static_cast<char>(0xE0 | code >> 12);
    text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x110000) {
    text += static_cast<char>(0xF0 | code >> 18);
    text += static_cast<char>(0x80 | (code >> 12 & 0x3F));
    text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
  }
}

std::string LikelyCodePage(std::string_view bytes) {
  const std::string guess = GuessCodePage(bytes);
  // Latin-1 text from Windows is code page 1252, which has letters and quotes at 0x80 to 0x9F
  // where Latin-1 has control characters.
  return guess == "ISO-8859-1" ? "WINDOWS-1252" : guess;
}

bool ReadSourceText(std::string_view bytes, std::string_view fromCodePage, SourceText& text,
                    std::string& error) {
  text.mark = MarkOf(bytes);
  std::string_view decoded;
  if (!WithoutMark(bytes, text.mark, decoded, text.utf16Decoded, error)) return false;
  text.lines = SplitLines(decoded, text.ends);
  if (IsWholeUtf8(decoded)) return true;
  const std::string foreign = ForeignBytes(text.lines);
  text.codePage = fromCodePage;
  if (text.codePage.empty()) {
    text.codePage = LikelyCodePage(foreign);
    text.codePageGuessed = true;
  }
  if (text.codePage.empty() || text.codePage == "UTF-8" || text.codePage == "ASCII") {
    error = "cannot tell the code page of the text that is not UTF-8; name it with --from";
    return false;
  }
  return ReencodeLines(text, error);
}

std::string DescribeEncoding(const SourceText& text) {
  switch (text.mark) {
    case ByteOrderMark::utf16LittleEndian:
      return "UTF-16 little-endian";
    case ByteOrderMark::utf16BigEndian:
      return "UTF-16 big-endian";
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
  if (kinds.empty()) kinds = "none";
  return ends.finalNewline ? kinds : kinds + ", no final newline";
}
