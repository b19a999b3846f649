#pragma once
// The cues as entries the reader can show: frames at the reader's rate, in order, each on screen
// on its own or beside one other, never for a single pass.

#include <cstdint>
#include <optional>
#include <vector>

#include "prep/common/frame_rate.h"
#include "prep/parse/cues.h"
#include "subtitles/subtitle_loader.h"

// A cue whose end lies before its start ends where the next cue begins, at most this long
// after its start.
inline constexpr int64_t invertedCueSeconds = 5;

struct TimingOptions {
  std::optional<int32_t> readerRate;  // --fps
  std::optional<Rate> framesMadeAt;   // --from-fps, for MicroDVD files without a header
  // --retime MADE:SHOWN: times made for a copy of the film at MADE fps, shown from one at SHOWN.
  std::optional<Rate> madeFor;
  std::optional<Rate> shownFrom;
};

inline constexpr uint32_t noCue = UINT32_MAX;

// An entry: frames [start, end) showing `first` alone, or `first` above `second`.
struct Entry {
  int32_t start;
  int32_t end;
  uint32_t first;
  uint32_t second;
};

struct Timeline {
  std::vector<Entry> entries;  // the first of them, as many as are held
  uint64_t entryCount = 0;     // all of them
  int32_t readerRate = defaultFrameRate;
};

// Lays the cues of `list` (their displayLines set by the layout; cue times become reader frames
// in place, dropped cues are removed) onto the reader's clock. Findings go to the list. Entries
// past the first `heldEntries` are counted, not held: a file that is refused for them costs no
// memory for them.
Timeline BuildTimeline(CueList& list, const TimingOptions& options,
                       uint64_t heldEntries = UINT64_MAX);

// Where a cue's `parts` parts begin within its span: part k covers [Boundary(k), Boundary(k+1)),
// its share following `partBytes`' share of `totalBytes` before it.
int64_t PartBoundary(const Cue& cue, uint64_t bytesBefore, uint64_t totalBytes);
