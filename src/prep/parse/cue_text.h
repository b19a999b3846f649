#pragma once
// A cue's text as the viewer should read it: styling removed, entities decoded, control
// characters dropped, one plain line for each line of the source.

#include <string>
#include <string_view>

#include "prep/parse/cues.h"

// The plain lines of a cue's text as written (`block`), each ended by "\n", into `plain`
// (cleared first); lines left empty are dropped. All in time linear in the block's length.
// SubRip: <i>, <b>, <font …> and other tags, and {\an8}-style overrides removed.
// WebVTT: voice, class, ruby and timestamp tags removed (ruby text with them), entities decoded.
// MicroDVD: the block is split at "|"; {y:…}, {c:…} and the like and a leading "/" removed.
void PlainLines(std::string_view block, SubtitleFormat format, std::string& plain);

// The first styling mark in a loaded entry's text that the reader would show as text:
// "{y:i}", "<i>", "{\an8}" or a leading "/"; npos when none.
struct StyleMark {
  size_t position;
  size_t length;
};
StyleMark FindStyleMark(std::string_view text);
