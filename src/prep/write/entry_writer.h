#pragma once
// The timeline written as the reader's lines, "{start}{end}text", each ended by LF, a block at
// a time, each cue's text as its layout gave it.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "prep/layout/layout.h"
#include "prep/parse/cues.h"
#include "prep/time/timeline.h"
#include "prep/write/held_output.h"

struct WriteSource {
  std::string_view text;  // the decoded file the cues point into
  const CueList& list;
  const Timeline& timeline;
};

enum class WriteEnd : uint8_t {
  written,
  noLines,       // no cue leaves a line to write
  tooManyLines,  // more than the reader reads, without --all-entries
  failed,        // the destination failed, for `reason`
};

struct WriteOutcome {
  WriteEnd end = WriteEnd::failed;
  uint64_t lines = 0;
  std::string reason;
  Findings findings;  // of the layout: wrapped, split, parts lost or hidden
};

// Writes each entry's cues as laid out, on the cores to spare, and the lines in order to
// `destination`, where nothing is written for a file that is refused for its lines.
WriteOutcome WriteFile(const WriteSource& source, const Destination& destination, bool force,
                       bool allEntries);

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

// Makes the entries as WriteFile does and hands the lines it would write to `take` as
// entries, some at a time and in order; false as soon as `take` fails. What the layout finds
// goes to `findings`.
bool TakeEntries(const WriteSource& source, const EntryTaker& take, Findings& findings);
