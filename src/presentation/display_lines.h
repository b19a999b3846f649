#pragma once
// How a subtitle's text falls into the window's two display lines.

#include <string_view>

#include "presentation/reader_layout.h"

struct DisplayLines {
  std::string_view one;
  std::string_view two;  // empty when the text holds no "|" after its first character
};

// Split at the first "|"; a leading "|" is text. Neither line is cut yet.
constexpr DisplayLines SplitDisplayLines(std::string_view text) {
  const size_t bar = text.find('|');
  if (bar == std::string_view::npos || bar == 0) return {text, {}};
  return {text.substr(0, bar), text.substr(bar + 1)};
}

// The lines the window draws of `text`: split, each cut to its capacity.
constexpr DisplayLines DrawnLines(std::string_view text) {
  const DisplayLines lines = SplitDisplayLines(text);
  return {lines.one.substr(0, subtitleLineCapacity), lines.two.substr(0, subtitleLineCapacity)};
}
