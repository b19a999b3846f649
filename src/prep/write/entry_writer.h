#pragma once
// The timeline written as the reader's lines, "{start}{end}text", each ended by LF, a block at
// a time, each cue's text laid out as it is written.

#include <cstdint>
#include <functional>
#include <string_view>

#include "prep/layout/layout.h"
#include "prep/parse/cues.h"
#include "prep/time/timeline.h"

struct WriteSource {
  std::string_view text;  // the decoded file the cues point into
  const CueList& list;
  const Timeline& timeline;
  const LineMeasure& measure;
};

// Hands the lines to `write` in blocks; false as soon as it fails. `lines` is set to the number
// of lines, also when `write` is null, which only counts them. Findings of the layout (wrapped,
// split, parts lost) go to `findings` when it is given.
bool WriteEntries(const WriteSource& source, const std::function<bool(std::string_view)>& write,
                  uint64_t& lines, Findings* findings);
