#include "prep/line_faults.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
constexpr size_t shownBytes = 24;

std::string Quoted(std::string_view text) {
  const bool cut = text.size() > shownBytes;
  return "\"" + std::string(text.substr(0, shownBytes)) + (cut ? "…" : "") + "\"";
}

// The group's contents from `column` (its first character) up to its "}".
std::string_view GroupText(std::string_view line, uint16_t column) {
  // Columns count from 1, so the column must be at least 1 and lie within the line. Without a "}"
  // find gives npos, and the rest of the line is taken.
  const std::string_view rest = line.substr(column - 1);
  return rest.substr(0, rest.find('}'));
}

// Decimal digits, after blanks and a sign, that ParseNumber still refuses: too large.
bool OutOfRange(std::string_view number) {
  // For text of blanks alone find_first_not_of gives npos; the min makes that the whole size,
  // which leaves nothing and so the answer false. "+3000000000" loses its sign, is all digits, and
  // gives true.
  number.remove_prefix(std::min(number.find_first_not_of(" \t"), number.size()));
  if (number.starts_with('-') || number.starts_with('+')) number.remove_prefix(1);
  return !number.empty() && number.find_first_not_of("0123456789") == std::string_view::npos;
}

std::string NotANumber(std::string_view which, std::string_view number) {
  if (OutOfRange(number))
    return "the " + std::string(which) + " frame " + Quoted(number) +
           " is out of range: the reader takes frames from " +
           std::to_string(std::numeric_limits<int32_t>::min()) + " to " +
           std::to_string(std::numeric_limits<int32_t>::max());
  return "the " + std::string(which) + " frame " + Quoted(number) +
         " is not a whole number (decimal, or $hex, 0xhex, %binary, &octal, with nothing after "
         "it, not even a blank)";
}

std::string NoStartGroup(std::string_view line, int lineNumber) {
  if (line.empty()) return "the line is empty; the reader refuses a file with an empty line";
  if (lineNumber == 1 && line.starts_with(byteOrderMark))
    return "the file begins with a UTF-8 byte-order mark, which the reader takes as text before "
           "the first \"{\"";
  if (line.find_first_not_of(" \t") == std::string_view::npos) return "the line holds only blanks";
  return "the line must begin with \"{\", not " + Quoted(line);
}

}  // namespace

std::string DescribeLineFault(std::string_view line, int lineNumber, const LineCheck& check) {
  const std::string_view from = line.substr(check.column - 1);
  switch (check.fault) {
    case LineFault::noStartGroup:
      return NoStartGroup(line, lineNumber);
    case LineFault::startGroupNotClosed:
      return "the first \"{\" is never closed by a \"}\"";
    case LineFault::nothingAfterStart:
      return "the line ends after the first group; the end frame \"{…}\" and the text must follow";
    case LineFault::emptyStartGroup:
      return "the first group \"{}\" holds no start frame";
    case LineFault::startNotANumber:
      return NotANumber("start", GroupText(line, check.column));
    case LineFault::noEndGroup:
      return "the second group must follow the first directly, not " + Quoted(from);
    case LineFault::endGroupNotClosed:
      return "the second \"{\" is never closed by a \"}\"";
    case LineFault::emptyText:
      return "the entry has no text after its second group";
    case LineFault::emptyEndGroup:
      return "the second group \"{}\" holds no end frame";
    case LineFault::endNotANumber:
      return NotANumber("end", GroupText(line, check.column));
    case LineFault::startAfterEnd:
      return "the start frame " + Quoted(GroupText(line, 2)) + " comes after the end frame " +
             Quoted(GroupText(line, static_cast<uint16_t>(line.find('}') + 3)));
    case LineFault::none:
      break;
  }
  return {};
}
