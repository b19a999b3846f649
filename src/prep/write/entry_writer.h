#pragma once
// The timeline written as the reader's lines, "{start}{end}text", each ended by LF, a block at
// a time, each cue's text laid out as it is written.

#include <cstdint>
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
  const LineMeasure& measure;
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

// Lays out each entry's cues once, on the cores to spare, and writes the lines in order to
// `destination`, where nothing is written for a file that is refused for its lines.
WriteOutcome WriteFile(const WriteSource& source, const Destination& destination, bool force,
                       bool allEntries);
