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

// Takes a block of whole lines and how many they are; false when it cannot.
using LineWrite = std::function<bool(std::string_view block, uint64_t lines)>;

// Lays out each entry's cues once and hands the lines to `write` in blocks, in order; false as
// soon as it fails. `lines` is set to the number of lines. Findings of the layout (wrapped,
// split, parts lost) go to `findings`.
bool WriteEntries(const WriteSource& source, const LineWrite& write, uint64_t& lines,
                  Findings& findings);
