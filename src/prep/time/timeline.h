#pragma once
// The cues as entries the reader can show: frames at the reader's rate, in order, each on screen
// on its own or beside one other, never for a single pass.

#include <cstdint>
#include <optional>
#include <vector>

#include "prep/common/frame_rate.h"
#include "prep/parse/cues.h"
#include "subtitles/subtitle_loader.h"

struct TimingOptions {
  std::optional<int32_t> readerRate;  // --fps
  std::optional<Rate> framesMadeAt;   // --from-fps, for MicroDVD files without a header
  // --retime MADE:SHOWN: times made for a copy of the film at MADE fps, shown from one at SHOWN.
  std::optional<Rate> madeFor;
  std::optional<Rate> shownFrom;
};

inline constexpr uint32_t noCue = UINT32_MAX;

// Of the cues on screen at once, this many of the latest are followed; the oldest beyond them
// gives way for good. Far more than two lines can show, and a bound on the memory where a file
// stacks up cues.
inline constexpr size_t followedCues = 256;

// An entry: frames [start, end) showing `first` alone, or `first` above `second`, a line each:
// of a cue of two lines, the earlier's last line or the later's first.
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

// The least time, in frames at `readerRate`, that a text of `textBytes` takes to read: a second,
// and 17 bytes a second for a longer one, up to `invertedCueSeconds`.
int64_t ReadingFrames(uint64_t textBytes, int32_t readerRate);

// Where part `before` of a cue's `parts` begins, with `bytesBefore` of its `totalBytes` before it.
struct PartPlace {
  uint32_t before;
  uint32_t parts;
  uint64_t bytesBefore;
  uint64_t totalBytes;
};

// The frame at which the part at `place` begins within the cue's span, part k covering
// [Boundary(k), Boundary(k+1)): each part is given the least reading time (`ReadingFrames` of no
// text) where the span holds it for all of them, and the rest shares by length.
int64_t PartBoundary(const Cue& cue, const PartPlace& place, int32_t readerRate);
