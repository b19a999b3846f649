#include "prep/check/line_faults.h"

#include <algorithm>
#include <limits>
#include <string>

#include "prep/common/characters.h"

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
constexpr size_t shownBytes = 24;

// As much of `text` as a sentence quotes: its first bytes, and "…" where it goes on.
std::string Shown(std::string_view text) {
  const bool cut = text.size() > shownBytes;
  return std::string(text.substr(0, shownBytes)) + (cut ? "…" : "");
}

// The group's contents from `column` (its first character) up to its "}".
std::string_view GroupText(std::string_view line, uint16_t column) {
  const std::string_view rest = line.substr(column - 1);
  return rest.substr(0, rest.find('}'));
}

CheckFinding NotANumber(std::string which, std::string_view number) {
  if (IsSignedDecimal(number))
    return {
        FindingKind::frameOutOfRange,
        {std::move(which), Shown(number), FindingValue::Number(std::numeric_limits<int32_t>::min()),
         FindingValue::Number(std::numeric_limits<int32_t>::max())}};
  return {FindingKind::frameNotANumber, {std::move(which), Shown(number)}};
}

CheckFinding NoStartGroup(std::string_view line, uint64_t lineNumber) {
  if (line.empty()) return {FindingKind::emptyLine};
  if (lineNumber == 1 && line.starts_with(byteOrderMark)) return {FindingKind::byteOrderMark};
  if (line.find_first_not_of(" \t") == std::string_view::npos) return {FindingKind::onlyBlanks};
  return {FindingKind::noStartGroup, {Shown(line)}};
}

CheckFinding FaultOf(std::string_view line, uint64_t lineNumber, const LineCheck& check) {
  switch (check.fault) {
    case LineFault::noStartGroup:
      return NoStartGroup(line, lineNumber);
    case LineFault::startGroupNotClosed:
      return {FindingKind::startGroupNotClosed};
    case LineFault::nothingAfterStart:
      return {FindingKind::nothingAfterStart};
    case LineFault::emptyStartGroup:
      return {FindingKind::emptyStartGroup};
    case LineFault::startNotANumber:
      return NotANumber("start", GroupText(line, check.column));
    case LineFault::noEndGroup:
      return {FindingKind::noEndGroup, {Shown(line.substr(check.column - 1))}};
    case LineFault::endGroupNotClosed:
      return {FindingKind::endGroupNotClosed};
    case LineFault::emptyText:
      return {FindingKind::emptyText};
    case LineFault::emptyEndGroup:
      return {FindingKind::emptyEndGroup};
    case LineFault::endNotANumber:
      return NotANumber("end", GroupText(line, check.column));
    case LineFault::startAfterEnd:
      return {FindingKind::startAfterEnd,
              {Shown(GroupText(line, 2)),
               Shown(GroupText(line, static_cast<uint16_t>(line.find('}') + 3)))}};
    case LineFault::none:
      break;
  }
  return {};
}

}  // namespace

CheckFinding LineFaultFinding(std::string_view line, uint64_t lineNumber, const LineCheck& check) {
  CheckFinding finding = FaultOf(line, lineNumber, check);
  finding.line = lineNumber;
  finding.column = check.column;
  return finding;
}
