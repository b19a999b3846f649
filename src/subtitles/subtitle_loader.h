#pragma once
// Reading the command line and the subtitle file into the subtitle table.

#include <cstdint>
#include <optional>
#include <string_view>

#include "shared/short_string.h"
#include "subtitles/subtitle_table.h"

// The frame rates the reader runs at, and the one it takes when none of them is given.
inline constexpr int32_t lowestFrameRate = 1;
inline constexpr int32_t highestFrameRate = 30;
inline constexpr int32_t defaultFrameRate = 25;

constexpr bool IsReaderFrameRate(int64_t rate) {
  return rate >= lowestFrameRate && rate <= highestFrameRate;
}

// The rate an argument names, when it is a number the reader runs at.
std::optional<int32_t> ReaderFrameRate(std::string_view argument);

enum class LoadOutcome { loaded, refused };

// Fills the subtitle table from the file named by argument 1. Refused when there is no argument
// 1, the name fails the name test, the file cannot be opened or a line fails its check.
LoadOutcome LoadSubtitles();

// Argument `index` as the program takes it: cut to its first 255 characters.
std::string_view ShortArgument(uint16_t index);

// The frame rate an argument gives: the one it names, else the default.
int32_t FrameRateOf(std::string_view argument);

// Copy of `name` (at most 255 characters) with only the letters a to z upper-cased.
ShortString UpperCaseName(std::string_view name);

// What the name test looks at: the positions (from 1, 0 when absent) of the first ".TIT" and the
// first ".SUB" in the upper-cased name, and its length.
struct NameTest {
  int titPosition;
  int subPosition;
  int length;
};

NameTest ExamineName(std::string_view name);

// The name test: a + b, the two positions, is the length less 3. So a name ends in one of them,
// which occurs nowhere before, the folders included; any three-character name passes.
bool PassesNameTest(std::string_view name);

// The first check a line fails, in the order the checks run.
enum class LineFault : uint8_t {
  none,
  noStartGroup,         // the line does not begin with "{" (an empty line included)
  startGroupNotClosed,  // no "}" at all
  nothingAfterStart,    // the line ends with the first "}"
  emptyStartGroup,      // "{}"
  startNotANumber,
  noEndGroup,  // something other than "{" follows the first group
  endGroupNotClosed,
  emptyText,  // the line ends with the second "}"
  emptyEndGroup,
  endNotANumber,
  startAfterEnd,
};

// A line's verdict and, for a fault, the column (from 1) where it shows: the brace, or the
// first character of the number.
struct LineCheck {
  LineFault fault;
  uint16_t column;
};

// Checks one line of at most 255 characters as {start}{end}text; fills `entry` when it passes.
LineCheck ExamineLine(std::string_view line, SubtitleEntry& entry);

// ExamineLine as the reader uses it: passed or not.
bool CheckLine(std::string_view line, SubtitleEntry& entry);
