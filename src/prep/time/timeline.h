#pragma once
// The cues as entries the reader can show: frames at the reader's rate, in order, each on screen
// on its own or beside one other, never for a single pass.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "prep/common/frame_rate.h"
#include "prep/layout/layout.h"
#include "prep/parse/cue_readers.h"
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

// A cue on the reader's clock: frames [start, end) at the reader's rate, its text where the
// file's stands, and the display lines its layout needs.
struct TimedCue {
  int32_t start;
  int32_t end;
  uint64_t textOffset;
  uint32_t textSize;
  uint8_t displayLines;
};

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
  // The cues the entries number: all that were timed, by their starts, or, of a timeline made
  // as the cues were read, those the held entries show.
  std::vector<TimedCue> cues;
  // Of those cues, the layouts that were made anew, sorted; the others keep their source lines.
  LayoutStore layouts;
};

// Whether a timeline is made from the cues as they come, holding no more of them than the held
// entries show; from all of them held and sorted by their starts; or from them taken by their
// starts a reading of the file at a time, at most `cuesAPass` each time.
enum class CueOrder : uint8_t { asRead, sorted, inPasses };

// Of cues out of order, as many as are sorted a reading at a time: 24 MiB of them.
inline constexpr size_t cuesAPass = size_t{1} << 20;

// Lays cues onto the reader's clock as the reading hands them on, a batch at a time in
// `list.cues` with the display lines of each and the layouts made anew, kept for the cues the
// timeline numbers. Entries past the first `heldEntries` are counted, not held: a file that is
// refused for them costs no memory for them; as the cues come, none is held then, the reader
// could not read them. Cues that do not come by their starts must be held
// to be sorted: as they come, the timeline is then not made, and InOrder says so.
class TimelineMaker {
 public:
  TimelineMaker(const TimingOptions& options, uint64_t heldEntries, CueOrder order,
                size_t cuesEachPass = cuesAPass);
  ~TimelineMaker();
  TimelineMaker(const TimelineMaker&) = delete;
  TimelineMaker& operator=(const TimelineMaker&) = delete;

  // Makes room for as many cues as the file can hold, where all are held.
  void Expect(size_t cues);
  void Take(const CueList& list, std::span<const uint8_t> displayLines,
            std::span<const LayoutStore> laidOut = {});
  // At the end of a reading: whether the file is to be read again, for the next of its cues by
  // their starts, or, once all are timed, for the layouts of those shown. What the readings after
  // the first find is already told.
  bool AnotherPass(const CueList& list);
  // The timeline once the reading is over; its findings go to the list.
  Timeline Finish(CueList& list);
  bool InOrder() const { return inOrder_; }
  // Of the layouts the next batch needs, those the writer will read.
  LayoutStore::Held LayoutsWanted() const;

 private:
  struct Stages;
  Stages& Started(const CueList& list);
  void TimeWaiting(const CueList& list, Stages& stages, size_t count);
  void Place(const TimedCue& cue, Stages& stages);
  void Select(const TimedCue& cue, const CueList& list);
  void KeepLayouts(const Stages& stages, std::span<const LayoutStore> laidOut);

  TimingOptions options_;
  uint64_t heldEntries_;
  CueOrder order_;
  std::unique_ptr<Stages> stages_;  // once the reading has found the file's rate, if any
  std::vector<Cue> waiting_;        // read, not yet timed
  std::vector<uint8_t> waitingLines_;
  LayoutStore layouts_;  // of the cues waiting, on screen or shown; of all where all are held
  bool readingLayouts_ = false;  // cues taken by their starts, all timed: read for their layouts
  std::vector<uint64_t> shownTexts_;  // of those shown or on screen then, in order
  std::vector<TimedCue> timed_;  // all of them where they are to be sorted, else those of a pass
  size_t cuesEachPass_;
  uint32_t pass_ = 0;
  std::optional<TimedCue> lastOfPass_;  // the latest cue of the passes before
  std::optional<int32_t> lastStart_;    // of the cues timed so far, in file order
  std::optional<int64_t> lastEnd_;      // in the file's own times
  Findings timing_;
  Findings toldBefore_;  // what the readings after the first find again
  bool inOrder_ = true;
};

// The cues of `text` read, laid out in `measure` and timed by `maker` a batch at a time: never all
// of them held as they were read. What the reading found goes to `list`.
Timeline MakeTimeline(std::string_view text, const FormatDecision& format,
                      const LineMeasure& measure, TimelineMaker& maker, CueList& list);

// The timeline of the cues of `list`, all held, with the display lines of each and no layouts.
Timeline BuildTimeline(CueList& list, std::span<const uint8_t> displayLines,
                       const TimingOptions& options, uint64_t heldEntries = UINT64_MAX);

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
int64_t PartBoundary(const TimedCue& cue, const PartPlace& place, int32_t readerRate);
