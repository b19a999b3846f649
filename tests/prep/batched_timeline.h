#pragma once
// A file's timeline made twice, from its cues all held and from them handed on in batches as the
// reading hands them on, for the tests and the fuzz target to compare.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "prep/time/timeline.h"

// What a timeline shows, each entry as "start-end:first" or "start-end:first+second", its cues
// named by where their text stands, and what became of the cues: each kind's count and first
// line.
struct MadeTimeline {
  std::vector<std::string> shown;
  uint64_t entryCount = 0;
  std::vector<std::pair<uint64_t, uint64_t>> findings;
  bool operator==(const MadeTimeline&) const = default;
};

MadeTimeline MadeOf(const CueList& list, const Timeline& timeline);

struct BothTimelines {
  MadeTimeline held;
  MadeTimeline batched;
  bool inOrder = true;  // the cues came by their starts: else none was made from the batches
  bool sorted = false;  // the held cues had to be sorted
};

// The timelines of the decoded `text`, its cues laid out without measuring, handed on
// `batch` at a time, or for 0 as the reading hands them on: as they come, or, given
// `cuesEachPass`, by their starts that many a reading. Past `heldEntries`, the batched one shows
// nothing.
BothTimelines BothTimelinesOf(std::string_view text, const TimingOptions& options, size_t batch,
                              uint64_t heldEntries, size_t cuesEachPass = 0);
