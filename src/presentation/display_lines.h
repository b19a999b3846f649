#pragma once
// How a subtitle's text falls into the window's two display lines.

#include <string_view>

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
