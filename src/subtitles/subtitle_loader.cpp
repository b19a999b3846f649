#include "subtitles/subtitle_loader.h"

#include <algorithm>
#include <cstring>

#include "platform/files.h"
#include "platform/process.h"
#include "subtitles/line_reader.h"
#include "subtitles/number_syntax.h"

namespace {

// Position of the first `pattern` in `text`, counting from 1; 0 when it does not occur.
int PositionOf(std::string_view pattern, std::string_view text) {
  const size_t index = text.find(pattern);
  return index == std::string_view::npos ? 0 : static_cast<int>(index) + 1;
}

// The faults of one frame group, which differ only in which group it is.
struct GroupFaults {
  LineFault missing, notClosed, nothingAfter, empty, notANumber;
};

constexpr GroupFaults startGroup{LineFault::noStartGroup, LineFault::startGroupNotClosed,
                                 LineFault::nothingAfterStart, LineFault::emptyStartGroup,
                                 LineFault::startNotANumber};
constexpr GroupFaults endGroup{LineFault::noEndGroup, LineFault::endGroupNotClosed,
                               LineFault::emptyText, LineFault::emptyEndGroup,
                               LineFault::endNotANumber};

// Splits "{number}rest" off the front of `text`, which begins at `column` of the line: the
// number, then what follows the "}". The "}" must not stand at the end, since something has to
// follow the group. On success the column is that of the rest.
LineCheck TakeFrameGroup(std::string_view& text, uint16_t column, const GroupFaults& faults,
                         int32_t& frame) {
  if (!text.starts_with('{')) return {faults.missing, column};
  const size_t close = text.find('}');
  if (close == std::string_view::npos) return {faults.notClosed, column};
  // In "{10}{20}Hi" the first "}" has index 3, so it stands in column 4 and the rest begins in
  // column 5.
  const auto closeColumn = static_cast<uint16_t>(column + close);
  // Tested before the end of the line, so a line of just "{}" counts as empty, not as having
  // nothing after it.
  if (close == 1) return {faults.empty, closeColumn};
  if (close + 1 == text.size()) return {faults.nothingAfter, closeColumn};
  const auto numberColumn = static_cast<uint16_t>(column + 1);
  if (!ParseNumber(text.substr(1, close - 1), frame)) return {faults.notANumber, numberColumn};
  text.remove_prefix(close + 1);
  return {LineFault::none, static_cast<uint16_t>(closeColumn + 1)};
}

// False at the first line that fails a check.
bool ReadEntries() {
  subtitleTable.entryCount = 0;
  StartLineReader();
  ShortString line;
  // The count is tested first: once all slots are filled, the remaining lines are neither read nor
  // checked, and the load still succeeds.
  while (subtitleTable.entryCount < subtitleSlotCount && ReadLine(line)) {
    if (!CheckLine(AsView(line), subtitleTable.slots[subtitleTable.entryCount])) return false;
    ++subtitleTable.entryCount;
  }
  return true;
}

// Closes the subtitle file of a refused load.
LoadOutcome AbortLoad() {
  FileClose();
  return LoadOutcome::refused;
}

}  // namespace

std::string_view ShortArgument(uint16_t index) {
  return Argument(index).substr(0, shortStringCapacity);
}

std::optional<int32_t> ReaderFrameRate(std::string_view argument) {
  int32_t rate = 0;
  if (!ParseNumber(argument, rate) || !IsReaderFrameRate(rate)) return std::nullopt;
  return rate;
}

int32_t FrameRateOf(std::string_view argument) {
  return ReaderFrameRate(argument).value_or(defaultFrameRate);
}

ShortString UpperCaseName(std::string_view name) {
  ShortString upper;
  upper.length = static_cast<uint8_t>(std::min<size_t>(name.size(), shortStringCapacity));
  for (uint8_t i = 0; i < upper.length; ++i) {
    const char c = name[i];
    upper.text[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
  }
  return upper;
}

NameTest ExamineName(std::string_view name) {
  const ShortString upper = UpperCaseName(name);
  const std::string_view upperName = AsView(upper);
  return {PositionOf(".TIT", upperName), PositionOf(".SUB", upperName),
          static_cast<int>(upperName.size())};
}

bool PassesNameTest(std::string_view name) {
  const NameTest test = ExamineName(name);
  // "A.SUB" gives 0 + 2 = 5 - 3 and passes; "A.SUB.SUB" gives 2 against 9 - 3 and fails, because
  // only the first occurrence counts.
  return test.titPosition + test.subPosition == test.length - 3;
}

LineCheck ExamineLine(std::string_view line, SubtitleEntry& entry) {
  int32_t startFrame = 0;
  int32_t endFrame = 0;
  LineCheck check = TakeFrameGroup(line, 1, startGroup, startFrame);
  if (check.fault != LineFault::none) return check;
  check = TakeFrameGroup(line, check.column, endGroup, endFrame);
  if (check.fault != LineFault::none) return check;
  // Column 2 is where the start number begins. Equal frames pass.
  if (startFrame > endFrame) return {LineFault::startAfterEnd, 2};
  // What is left of the line is the text, at least one character long; past the capacity it is cut
  // without a fault. The entry is first written below, so a failing line leaves it untouched.
  const std::string_view text = line.substr(0, subtitleTextCapacity);
  std::memcpy(entry.text, text.data(), text.size());
  entry.textLength = static_cast<uint8_t>(text.size());
  entry.startFrame = startFrame;
  entry.endFrame = endFrame;
  return check;
}

bool CheckLine(std::string_view line, SubtitleEntry& entry) {
  return ExamineLine(line, entry).fault == LineFault::none;
}

LoadOutcome LoadSubtitles() {
  if (ArgumentCount() < 1) return LoadOutcome::refused;
  const std::string_view name = ShortArgument(1);
  if (!PassesNameTest(name) || !FileOpen(name)) return LoadOutcome::refused;
  if (!ReadEntries()) return AbortLoad();
  FileClose();
  return LoadOutcome::loaded;
}
