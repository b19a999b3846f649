#pragma once
// The timeline written as the reader's lines, "{start}{end}text", each ended by LF, a block at
// a time, each cue's text laid out as it is written.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "prep/cues.h"
#include "prep/layout.h"
#include "prep/timeline.h"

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

// A line as written, with the cue it shows: for a writer that presents the same entries another
// way.
struct WrittenEntry {
  int32_t start;
  int32_t end;
  std::string_view text;  // as in the line: "one|two" or "one"
  uint32_t cue;           // the index in the list of the cue it shows, the upper one of two
  uint32_t part;          // which of that cue's parts, from 0
  uint32_t parts;         // 1 unless the cue is split over successive entries
};

using EntryTaker = std::function<bool(std::span<const WrittenEntry>)>;

// Hands the lines WriteEntries writes to `take`, some at a time and in order, as entries; false
// as soon as it fails. `lines` and `findings` as there.
bool TakeEntries(const WriteSource& source, const EntryTaker& take, uint64_t& lines,
                 Findings* findings);

// All the lines in one string, for a file small enough to hold twice.
std::string WrittenText(const WriteSource& source);
