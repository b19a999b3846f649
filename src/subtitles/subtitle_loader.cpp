#include "subtitles/subtitle_loader.h"

#include <algorithm>
#include <cstring>

#include "platform/files.h"
#include "platform/process.h"
#include "subtitles/line_reader.h"
#include "subtitles/number_syntax.h"

namespace {

constexpr int32_t defaultFrameRate = 25;
constexpr int32_t highestFrameRate = 30;

// Position of the first `pattern` in `text`, counting from 1; 0 when it does not occur.
int PositionOf(std::string_view pattern, std::string_view text) {
  const size_t index = text.find(pattern);
  return index == std::string_view::npos ? 0 : static_cast<int>(index) + 1;
}

// Splits "{number}rest" off the front of `text`: the number, then what follows the "}".
// The "}" must not stand at the end, since something has to follow the group.
bool TakeFrameGroup(std::string_view& text, int32_t& frame) {
  if (!text.starts_with('{')) return false;
  const size_t close = text.find('}');
  if (close == std::string_view::npos || close == 1 || close + 1 == text.size()) return false;
  if (!ParseNumber(text.substr(1, close - 1), frame)) return false;
  text.remove_prefix(close + 1);
  return true;
}

// False at the first line that fails a check.
bool ReadEntries() {
  subtitleTable.entryCount = 0;
  StartLineReader();
  ShortString line;
  while (subtitleTable.entryCount < subtitleSlotCount && ReadLine(line)) {
    if (!CheckLine(AsView(line), subtitleTable.slots[subtitleTable.entryCount])) return false;
    ++subtitleTable.entryCount;
  }
  return true;
}

}  // namespace

std::string_view ShortArgument(uint16_t index) {
  return Argument(index).substr(0, shortStringCapacity);
}

int32_t FrameRateOf(std::string_view argument) {
  int32_t rate = 0;
  return ParseNumber(argument, rate) && rate >= 1 && rate <= highestFrameRate ? rate
                                                                              : defaultFrameRate;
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

bool PassesNameTest(std::string_view name) {
  const ShortString upper = UpperCaseName(name);
  const std::string_view upperName = AsView(upper);
  const int a = PositionOf(".TIT", upperName);
  const int b = PositionOf(".SUB", upperName);
  return a + b == static_cast<int>(upperName.size()) - 3;
}

bool CheckLine(std::string_view line, SubtitleEntry& entry) {
  int32_t startFrame = 0;
  int32_t endFrame = 0;
  if (!TakeFrameGroup(line, startFrame) || !TakeFrameGroup(line, endFrame)) return false;
  if (startFrame > endFrame) return false;
  const std::string_view text = line.substr(0, subtitleTextCapacity);
  std::memcpy(entry.text, text.data(), text.size());
  entry.textLength = static_cast<uint8_t>(text.size());
  entry.startFrame = startFrame;
  entry.endFrame = endFrame;
  return true;
}

LoadOutcome AbortLoad() {
  FileClose();
  return LoadOutcome::refused;
}

LoadOutcome LoadSubtitles() {
  if (ArgumentCount() < 1) return LoadOutcome::refused;
  const std::string_view name = ShortArgument(1);
  if (!PassesNameTest(name) || !FileOpen(name)) return LoadOutcome::refused;
  if (!ReadEntries()) return AbortLoad();
  FileClose();
  return LoadOutcome::loaded;
}
