#pragma once
// The cues as entries the reader can show: frames at the reader's rate, in order, each on screen
// on its own or beside one other, never for a single pass.

#include <cstdint>
#include <memory>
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

// The same for cues handed on in batches as they are read (each batch in `list.cues`, their
// displayLines set), holding no more of them than the held entries show. Past `heldEntries`,
// entries are only counted and none is held: the reader could not read them. Cues that do not
// come by their starts must all be held to be sorted: then the timeline is not made, and
// InOrder says so.
class StreamedTimeline {
 public:
  StreamedTimeline(const TimingOptions& options, uint64_t heldEntries);
  ~StreamedTimeline();
  StreamedTimeline(const StreamedTimeline&) = delete;
  StreamedTimeline& operator=(const StreamedTimeline&) = delete;

  void Take(CueList& list);
  // The timeline once the reading is over; its findings go to the list, and its cues become
  // those the entries show, which the entries number.
  Timeline Finish(CueList& list);
  bool InOrder() const { return inOrder_; }

 private:
  struct Stages;
  Stages& Started(const CueList& list);
  void TimeWaiting(const CueList& list, Stages& stages, size_t count);

  TimingOptions options_;
  uint64_t heldEntries_;
  std::unique_ptr<Stages> stages_;  // once the reading has found the file's rate, if any
  std::vector<Cue> waiting_;        // read, not yet timed
  std::optional<int64_t> lastEnd_;  // in the file's own times
  Findings timing_;
  bool inOrder_ = true;
};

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
