#pragma once
// A cue's text lines as the reader shows them: styling removed, two display lines at most.

#include <string>
#include <string_view>
#include <vector>

// SubRip: <i>, <b>, <u>, <font …> and other tags, and {\an8}-style overrides removed.
std::string PlainSubRipLine(std::string_view line);
// WebVTT: voice, class, ruby and timestamp tags removed (ruby text with them), entities decoded.
std::string PlainWebVttLine(std::string_view line);
// MicroDVD: {y:…}, {c:…}, {f:…}, {s:…}, {P:…} and the like removed, and a leading "/".
std::string PlainMicroDvdLine(std::string_view line);

// The first two non-empty lines joined by "|", further lines appended to the second with a
// blank; control characters dropped. Empty when no line holds text.
std::string JoinCueLines(const std::vector<std::string>& lines);

// The first styling mark in a loaded entry's text that the reader would show as text:
// "{y:i}", "<i>", "{\an8}" or a leading "/"; npos when none.
struct StyleMark {
  size_t position;
  size_t length;
};
StyleMark FindStyleMark(std::string_view text);
