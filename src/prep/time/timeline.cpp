#include "prep/time/timeline.h"

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <numeric>
#include <set>
#include <span>
#include <tuple>

#include "prep/time/screen_share.h"
#include "subtitles/subtitle_loader.h"

namespace {

constexpr int64_t millisecondsPerSecond = 1000;
constexpr int64_t lastFrame = std::numeric_limits<int32_t>::max();

// A scale of times: value × numerator / denominator, in lowest terms. Three rates of six
// decimals multiply past 64 bits, never past 128.
struct Scale {
  __int128 numerator = 1;
  __int128 denominator = 1;
};

// The greatest common divisor of a scale's term and a rate's.
int64_t Common(__int128 term, int64_t factor) {
  return std::gcd(static_cast<int64_t>(term % factor), factor);
}

// `scale` × numerator / denominator, in lowest terms.
Scale Times(Scale scale, int64_t numerator, int64_t denominator) {
  const int64_t own = std::gcd(numerator, denominator);
  numerator /= own;
  denominator /= own;
  const int64_t up = Common(scale.denominator, numerator);
  const int64_t down = Common(scale.numerator, denominator);
  return {scale.numerator / down * (numerator / up), scale.denominator / up * (denominator / down)};
}

// The rate a MicroDVD file's frames were made at, as --from-fps or its header names it.
std::optional<Rate> FramesMadeAt(const CueList& list, const TimingOptions& options) {
  if (options.framesMadeAt) return options.framesMadeAt;
  return list.hasHeaderRate ? std::optional(list.headerRate) : std::nullopt;
}

// What the times of `list` are multiplied by to become reader frames at `readerRate`.
Scale FrameScale(const CueList& list, const TimingOptions& options, int32_t readerRate) {
  Scale scale;
  if (list.format != SubtitleFormat::microDvd) {
    scale = Times(scale, readerRate, millisecondsPerSecond);
  } else if (const std::optional<Rate> made = FramesMadeAt(list, options)) {
    scale = Times(Times(scale, readerRate, 1), made->seconds, made->frames);
  }
  if (options.madeFor && options.shownFrom) {
    scale = Times(scale, options.madeFor->frames, options.madeFor->seconds);
    scale = Times(scale, options.shownFrom->seconds, options.shownFrom->frames);
  }
  return scale;
}

int32_t ChooseReaderRate(const CueList& list, const TimingOptions& options) {
  if (options.readerRate) return *options.readerRate;
  if (list.format == SubtitleFormat::microDvd) {
    if (options.framesMadeAt) return ReaderRateFor(*options.framesMadeAt);
    if (list.hasHeaderRate) return ReaderRateFor(list.headerRate);
  }
  return defaultFrameRate;
}

// The end of a cue that has none, or one before its start, at `start` in reader frames: where
// the next cue begins, at `nextStart`, at most `invertedCueSeconds` after its start and at least
// its reading time.
int64_t SlipEnd(const Cue& cue, int64_t start, int64_t nextStart, int32_t readerRate) {
  const int64_t end = std::min(start + invertedCueSeconds * readerRate, nextStart);
  return std::max(end, start + ReadingFrames(cue.textSize, readerRate));
}

// The cue's times as frames, with `displayLines`; none (with a finding) when it is not kept.
std::optional<TimedCue> TimeCue(const Cue& cue, uint8_t displayLines, int64_t nextStart,
                                Scale scale, int32_t readerRate, const CueList& list,
                                Findings& findings) {
  const auto line = [&] { return list.LineOf(cue); };
  if (displayLines == 0) return findings.Add(FindingKind::emptyCue, line), std::nullopt;
  if (cue.end == cue.start && !cue.openEnd)
    return findings.Add(FindingKind::zeroLength, line), std::nullopt;
  int64_t start = Scaled(cue.start, scale.numerator, scale.denominator);
  int64_t end = Scaled(cue.end, scale.numerator, scale.denominator);
  if (cue.openEnd || cue.end < cue.start) {
    findings.Add(cue.openEnd ? FindingKind::noEndFrame : FindingKind::inverted, line).values = {
        FindingValue::Number(invertedCueSeconds)};
    end = SlipEnd(cue, start, nextStart, readerRate);
  }
  if (end <= 0) return findings.Add(FindingKind::beforeZero, line), std::nullopt;
  if (start > lastFrame - 1 || end > lastFrame)
    return findings.Add(FindingKind::outOfRange, line), std::nullopt;
  if (start < 0) {
    findings.Add(FindingKind::movedToZero, line);
    start = 0;
  }
  if (end == start) {
    findings.Add(FindingKind::lengthened, line);
    ++end;
  }
  return TimedCue{static_cast<int32_t>(start), static_cast<int32_t>(end), cue.textOffset,
                  cue.textSize, displayLines};
}

// Whether `next`, the next cue with text, ends `cue` where it starts: where it starts later in
// the file's own times, which the rounding to reader frames may make the same frame; not where
// its end lies before its start, as though its times were mistyped; a cue without an end starts
// where it says.
bool EndsAtTheStartOf(const Cue& cue, const Cue& next) {
  return next.start > cue.start && (next.openEnd || next.end >= next.start);
}

// Times cues[0, upTo) in file order, handing each one kept to `keep`: a cue's end may be where
// the next with text begins, which must lie within `cues`.
template <typename Keep>
void TimeCues(std::span<const Cue> cues, std::span<const uint8_t> lines, size_t upTo, Scale scale,
              int32_t readerRate, const CueList& list, Findings& findings, Keep keep) {
  size_t next = 0;  // the first cue with text after the one being timed; only moves on
  for (size_t i = 0; i < upTo; ++i) {
    next = std::max(next, i + 1);
    while (next < cues.size() && lines[next] == 0) ++next;
    const int64_t nextStart = next < cues.size() && EndsAtTheStartOf(cues[i], cues[next])
                                  ? Scaled(cues[next].start, scale.numerator, scale.denominator)
                                  : std::numeric_limits<int64_t>::max();
    const std::optional<TimedCue> timed =
        TimeCue(cues[i], lines[i], nextStart, scale, readerRate, list, findings);
    if (timed) keep(*timed);
  }
}

// Cues by their starts, and by their place in the file where they start together: text offsets
// grow in file order, and by them cues of equal starts keep it.
bool ComesBefore(const TimedCue& a, const TimedCue& b) {
  return a.start != b.start ? a.start < b.start : a.textOffset < b.textOffset;
}

// Sorts the cues, timed in file order, by their starts, with a finding for each that comes
// before the one above it.
void SortByStart(std::vector<TimedCue>& cues, const CueList& list, Findings& findings) {
  for (size_t i = 1; i < cues.size(); ++i)
    if (cues[i].start < cues[i - 1].start)
      findings.Add(FindingKind::sorted, [&] { return list.LineOf(cues[i]); });
  if (findings[FindingKind::sorted].count == 0) return;
  // By ComesBefore, without the copy of the cues that a stable sort makes.
  std::sort(cues.begin(), cues.end(), ComesBefore);
}

// The end that the cue ending last had in the file's own times, none without cues.
std::optional<int64_t> LastEnd(std::span<const Cue> cues, std::optional<int64_t> before) {
  for (const Cue& cue : cues) before = std::max(before.value_or(cue.end), cue.end);
  return before;
}

enum Shown : uint8_t {
  shownAlone = 1,
  shownTogether = 2,
  shownByOneLine = 4,  // a cue of two lines, one of them beside another cue
  gaveWay = 8,
  gaveWayToEarlier = 16,
  crowdedOut = 32,
  outnumbered = 64,  // by `followedCues` later ones on screen with it
};
constexpr uint8_t shownAtAll = shownAlone | shownTogether | shownByOneLine;

// Of the cues of at most two lines on screen with the newest, this many of the latest are
// weighed for the line beside it; the older ones give way. A bound on the work where a file
// stacks up cues.
constexpr size_t weighedCues = 8;

// A walk over the cues' starts and ends: between two of them the cues on screen stay the same.
// The newest of them is shown at its start, so that each cue appears on time; beside it, where
// the two fit, the cue with the least spare time left: the earlier one's last line above the
// newest's first, so that neither line moves from where it was read. A cue's spare time is what
// it may be kept off the screen and still be seen for its share of its span; when that of a
// cue kept off runs out, it takes the line from the one beside the newest. A cue whose spare time
// is spent while it is kept off is past helping, and yields the line to the others. Of two cues
// that do not fit beside each other, one shows while the other can spare the screen, and then the
// one with more time left; with three or more that do not fit, or a cue split over successive
// entries, the newest shows and the others give way. Past `followedCues` on screen at once, the
// oldest gives way for good.
class Sweep {
 public:
  // Entries past the first `heldEntries` are counted, not held. Where `keepsShownCues`, the cues
  // that held entries show are kept for them as the cues go by.
  Sweep(uint64_t heldEntries, int32_t readerRate, bool keepsShownCues)
      : heldEntries_(heldEntries),
        readingFrames_(ReadingFrames(0, readerRate)),
        keepsShownCues_(keepsShownCues) {}

  // Whether `cue` may come next: the cues come by their starts.
  bool InOrder(const TimedCue& cue) const { return fed_ == 0 || cue.start >= lastStart_; }

  // The next cue by its start: what shows up to its start, and it on screen.
  void Feed(const TimedCue& cue) {
    const auto index = static_cast<uint32_t>(fed_++);
    lastStart_ = cue.start;
    while (!ends_.empty() && ends_.begin()->first <= cue.start) Step(ends_.begin()->first);
    Step(cue.start);
    Enter(index, cue);
    if (active_.size() > followedCues) {
      const uint32_t oldest = active_.begin()->first;
      active_.at(oldest).flags |= outnumbered;
      Leave(oldest);
    }
  }

  // What shows once no cue comes any more.
  void Finish() {
    while (!ends_.empty()) Step(ends_.begin()->first);
  }

  void Reserve(size_t entries) { entries_.reserve(entries); }
  uint64_t EntryCount() const { return entryCount_; }
  std::vector<Entry> TakeEntries() { return std::move(entries_); }

  // The cues the held entries show, and the entries numbered by them.
  std::vector<TimedCue> TakeShownCues(std::vector<Entry>& entries) {
    std::sort(shownCues_.begin(), shownCues_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    const auto numbered = [&](uint32_t cue) {
      if (cue == noCue) return noCue;
      const auto found =
          std::lower_bound(shownCues_.begin(), shownCues_.end(), cue,
                           [](const auto& kept, uint32_t c) { return kept.first < c; });
      return static_cast<uint32_t>(found - shownCues_.begin());
    };
    for (Entry& entry : entries) {
      entry.first = numbered(entry.first);
      entry.second = numbered(entry.second);
    }
    std::vector<TimedCue> cues;
    cues.reserve(shownCues_.size());
    for (const auto& kept : shownCues_) cues.push_back(kept.second);
    return cues;
  }

  // Where the texts stand of the cues on screen and of those kept for the held entries, in order.
  std::vector<uint64_t> HeldTextOffsets() const {
    std::vector<uint64_t> offsets;
    for (const auto& [index, screen] : active_) offsets.push_back(screen.cue.textOffset);
    for (const auto& kept : shownCues_) offsets.push_back(kept.second.textOffset);
    std::sort(offsets.begin(), offsets.end());
    return offsets;
  }

  // What became of the cues, each kind told at the first cue it befell.
  void Report(const CueList& list, Findings& findings) const {
    for (size_t kind = 0; kind < told_.size(); ++kind) {
      const Told& told = told_[kind];
      if (told.count == 0) continue;
      const TimedCue first{0, 0, told.firstOffset, 0, 0};
      Tally& tally = findings.Add(toldKinds[kind], list.LineOf(first));
      tally.count += told.count - 1;
      if (toldKinds[kind] == FindingKind::outnumbered)
        tally.values = {FindingValue::Number(static_cast<int64_t>(followedCues))};
    }
  }

 private:
  // What `cue` may still be kept off the screen at `time`: what its share leaves, less a frame for
  // the rounding of its times and the passes of redrawing, less the time it has been kept off so
  // far; negative once it is past helping.
  int64_t Spare(uint32_t cue, int64_t time) const {
    const TimedCue& c = Of(cue);
    const int64_t offScreen = (c.end - c.start) *
                              (shareOnScreen.denominator - shareOnScreen.numerator) /
                              shareOnScreen.denominator;
    return offScreen - 1 - (time - c.start - Total(active_.at(cue).shown));
  }

  // A cue and its spare time, as weighed for a place on the screen.
  struct Weighed {
    uint32_t cue;
    int64_t spare;
  };

  // Whether `cue` goes before `best` for the line beside the newest at `time`: one at its start
  // first, so that it appears on time; then least spare first, those past helping last; on a
  // tie the one already beside the newest.
  bool Before(Weighed cue, Weighed best, int64_t time) const {
    const auto starting = [&](uint32_t c) { return Of(c).start == time; };
    if (starting(cue.cue) != starting(best.cue)) return starting(cue.cue);
    if ((cue.spare < 0) != (best.spare < 0)) return cue.spare >= 0;
    if (cue.spare != best.spare)
      return cue.spare >= 0 ? cue.spare < best.spare : cue.spare > best.spare;
    return cue.cue == beside_;
  }

  // Whether `earlier` may show its last line above the first of `later`, both of at most two
  // lines: a cue of two lines gives up its first line once it has been shown whole for a second,
  // time to read that line, and shows only its first where it has a second whole after the
  // earlier ends.
  bool FitBeside(uint32_t earlier, uint32_t later) const {
    const TimedCue& above = Of(earlier);
    const TimedCue& below = Of(later);
    const bool firstLineRead =
        above.displayLines == 1 || active_.at(earlier).shown.alone >= readingFrames_;
    const bool laterShownWhole = below.displayLines == 1 || below.end - above.end >= readingFrames_;
    return firstLineRead && laterShownWhole;
  }

  // When the choice made at `time` is to be made again: the spare time of one of those kept off
  // runs out.
  static int64_t Again(std::span<const Weighed> keptOff, int64_t time) {
    int64_t again = std::numeric_limits<int64_t>::max();
    for (const Weighed& cue : keptOff)
      if (cue.spare > 0) again = std::min(again, time + cue.spare);
    return again;
  }

  // The cue to show beside the newest at `time`, and when the choice is to be made again.
  std::pair<uint32_t, int64_t> Beside(uint32_t newest, int64_t time) const {
    std::array<Weighed, weighedCues> weighed;
    size_t count = 0, best = 0;
    auto it = sharing_.rbegin();
    for (size_t looked = 0; it != sharing_.rend() && looked < weighedCues; ++it, ++looked) {
      if (*it == newest || !FitBeside(*it, newest)) continue;
      weighed[count++] = {*it, Spare(*it, time)};
      if (count > 1 && Before(weighed[count - 1], weighed[best], time)) best = count - 1;
    }
    if (count == 0) return {noCue, std::numeric_limits<int64_t>::max()};
    const Weighed chosen = weighed[best];
    weighed[best] = weighed[count - 1];
    return {chosen.cue, Again(std::span(weighed).first(count - 1), time)};
  }

  // Of two cues on screen that do not fit beside each other, the one to show at `time`, and when
  // the choice is to be made again: the newer at its start, so that it appears on time; then the
  // one shown keeps the screen while the other can spare it; once that one cannot, the one with
  // less time left to show yields, the less of its span.
  std::pair<uint32_t, int64_t> Holder(int64_t time) const {
    const uint32_t earlier = active_.begin()->first;
    const uint32_t later = active_.rbegin()->first;
    const auto keptOffUntil = [&](uint32_t shown) {
      const int64_t spare = Spare(shown == later ? earlier : later, time);
      return std::pair(shown, spare > 0 ? time + spare : std::numeric_limits<int64_t>::max());
    };
    if (Of(later).start == time) return keptOffUntil(later);
    if (holder_ == earlier || holder_ == later) {
      const auto kept = keptOffUntil(holder_);
      if (kept.second != std::numeric_limits<int64_t>::max()) return kept;
    }
    return keptOffUntil(Of(later).end >= Of(earlier).end ? later : earlier);
  }

  void Show(int64_t from, int64_t to) {
    while (from < to) {
      const uint32_t newest = active_.rbegin()->first;
      uint32_t shown = newest, beside = noCue;
      int64_t again = std::numeric_limits<int64_t>::max();
      if (active_.size() > 1 && Of(newest).displayLines <= 2)
        std::tie(beside, again) = Beside(newest, from);
      // A cue split over successive entries shows its parts in turn, not held back for another.
      if (beside == noCue && active_.size() == 2 && sharing_.size() == 2)
        std::tie(shown, again) = Holder(from);
      const int64_t until = std::min(to, again);
      beside_ = beside;
      holder_ = beside == noCue ? shown : noCue;
      if (shown != newest) active_.at(newest).keptOffByEarlier += until - from;
      Emit(from, until, beside == noCue ? shown : beside, beside == noCue ? noCue : newest);
      from = until;
    }
  }

  // Frames of entries of one cue alone and of two together.
  struct Frames {
    int64_t alone = 0;
    int64_t together = 0;
  };
  static int64_t Total(const Frames& frames) { return frames.alone + frames.together; }

  // A cue on screen in the source: the frames it has been shown, those of all entries when
  // it began, and those it was kept off for an earlier cue that did not fit beside it; how it
  // was shown, and whether it is kept for the held entries.
  struct OnScreen {
    TimedCue cue;
    Frames shown;
    Frames atStart;
    int64_t keptOffByEarlier = 0;
    uint8_t flags = 0;
    bool kept = false;
  };

  const TimedCue& Of(uint32_t cue) const { return active_.at(cue).cue; }

  // Shows what is on screen up to `time`, and takes off the cues that end by then.
  void Step(int64_t time) {
    if (!active_.empty() && time > time_) Show(time_, time);
    time_ = time;
    while (!ends_.empty() && ends_.begin()->first <= time_) Leave(ends_.begin()->second);
  }

  // Keeps the cues that a held entry shows; once more entries are made than are held, the
  // result is refused and none is kept.
  void KeepShown(uint32_t first, uint32_t second) {
    if (!keepsShownCues_) return;
    if (entryCount_ > heldEntries_) return shownCues_.clear(), shownCues_.shrink_to_fit();
    for (const uint32_t cue : {first, second}) {
      if (cue == noCue) continue;
      OnScreen& screen = active_.at(cue);
      if (!screen.kept) shownCues_.emplace_back(cue, screen.cue);
      screen.kept = true;
    }
  }

  // An entry of `first` alone or above `second` over [from, to), or the growth of the last.
  void Emit(int64_t from, int64_t to, uint32_t first, uint32_t second) {
    const int64_t frames = to - from;
    if (second == noCue) {
      shownFrames_.alone += frames;
      OnScreen& alone = active_.at(first);
      alone.shown.alone += frames;
      alone.flags |= shownAlone;
    } else {
      shownFrames_.together += frames;
      for (const uint32_t cue : {first, second}) {
        OnScreen& together = active_.at(cue);
        together.shown.together += frames;
        together.flags |= together.cue.displayLines == 1 ? shownTogether : shownByOneLine;
      }
    }
    if (entryCount_ == 0 || last_.end != from || last_.first != first || last_.second != second) {
      last_ = Entry{static_cast<int32_t>(from), static_cast<int32_t>(from), first, second};
      if (entryCount_++ < heldEntries_) entries_.push_back(last_);
      KeepShown(first, second);
    }
    last_.end = static_cast<int32_t>(to);
    if (entryCount_ <= heldEntries_) entries_.back().end = last_.end;
  }

  // A cue's span is over: whether it was kept off the screen, crowded out by two cues beside each
  // other, given way to one that does not fit beside it or waited for an earlier one, follows
  // from the frames shown meanwhile.
  void Leave(uint32_t cue) {
    OnScreen& screen = active_.at(cue);
    const auto& [shown, atStart, keptOffByEarlier] =
        std::tie(screen.shown, screen.atStart, screen.keptOffByEarlier);
    const int64_t byTwo = shownFrames_.together - atStart.together - shown.together;
    const int64_t byOne = shownFrames_.alone - atStart.alone - shown.alone - keptOffByEarlier;
    if (byTwo > 0) screen.flags |= screen.cue.displayLines == 1 ? crowdedOut : gaveWay;
    if (byOne > 0) screen.flags |= gaveWay;
    if (keptOffByEarlier > 0) screen.flags |= gaveWayToEarlier;
    Tell(cue, screen);
    ends_.erase({screen.cue.end, cue});
    active_.erase(cue);
    sharing_.erase(cue);
  }

  void Enter(uint32_t index, const TimedCue& cue) {
    active_.emplace(index, OnScreen{cue, {}, shownFrames_});
    if (cue.displayLines <= 2) sharing_.insert(index);
    ends_.emplace(cue.end, index);
  }

  // Of each kind that befell cues, how many and the first of them in the order they came.
  struct Told {
    uint64_t count = 0;
    uint32_t first = noCue;
    uint64_t firstOffset = 0;
  };
  static constexpr std::array toldKinds{FindingKind::hidden,           FindingKind::sharedScreen,
                                        FindingKind::sharedLine,       FindingKind::endedEarly,
                                        FindingKind::waitedForEarlier, FindingKind::crowded,
                                        FindingKind::outnumbered};

  // What befell `cue`, now off the screen for good. Leave marks what a cue gave way to whether
  // it was shown or not: one never shown is said as such alone.
  void Tell(uint32_t cue, const OnScreen& screen) {
    const uint8_t flags = screen.flags;
    const auto tell = [&](size_t kind) {
      Told& told = told_[kind];
      ++told.count;
      if (cue < told.first) told = {told.count, cue, screen.cue.textOffset};
    };
    if ((flags & shownAtAll) == 0) return tell(0);
    constexpr std::array<uint8_t, 6> toldFlags{shownTogether,    shownByOneLine, gaveWay,
                                               gaveWayToEarlier, crowdedOut,     outnumbered};
    for (size_t kind = 0; kind < toldFlags.size(); ++kind)
      if ((flags & toldFlags[kind]) != 0) tell(kind + 1);
  }

  std::map<uint32_t, OnScreen> active_;
  std::set<uint32_t> sharing_;  // the active cues of at most two lines, which may share the screen
  std::set<std::pair<int64_t, uint32_t>> ends_;  // of the active cues, the soonest first
  uint32_t beside_ = noCue;                      // the cue last shown beside the newest
  uint32_t holder_ = noCue;  // the cue last shown alone of two that do not fit beside each other
  std::vector<Entry> entries_;
  uint64_t entryCount_ = 0;
  Entry last_{};  // the entry that grows while the same cues stay on screen, held or not
  uint64_t heldEntries_;
  int64_t readingFrames_;  // the least time a line takes to read
  bool keepsShownCues_;
  std::vector<std::pair<uint32_t, TimedCue>> shownCues_;  // by their number among the cues fed
  Frames shownFrames_;                                    // of all entries so far
  uint64_t fed_ = 0;
  int64_t lastStart_ = 0;
  int64_t time_ = 0;
  std::array<Told, toldKinds.size()> told_{};
};

// A count of frames at `rate` as the time it lasts.
FindingValue Seconds(int64_t frames, int32_t rate) {
  return FindingValue::Seconds(Scaled(frames, 100, rate));
}

// What the scale does to the times, told by the cue that ends last.
void DescribeTiming(const CueList& list, std::optional<int64_t> lastEnd,
                    const TimingOptions& options, Scale scale, int32_t readerRate,
                    Findings& findings) {
  const FindingValue rate = FindingValue::Number(readerRate);
  const bool retimed = options.madeFor && options.shownFrom;
  if (list.format != SubtitleFormat::microDvd) {
    findings
        .Add(options.readerRate ? FindingKind::framesFromTimes
                                : FindingKind::framesFromTimesByDefault,
             0)
        .values = {rate};
  }
  // The scale without --retime: frames made at a rate of their own are re-timed by it.
  const Scale plain =
      FrameScale(list, TimingOptions{options.readerRate, options.framesMadeAt, {}, {}}, readerRate);
  const bool madeAtRate =
      list.format == SubtitleFormat::microDvd && plain.numerator != plain.denominator;
  if (list.format == SubtitleFormat::microDvd && !madeAtRate && !retimed) {
    if (const std::optional<Rate> made = FramesMadeAt(list, options))
      findings.Add(FindingKind::framesKeptAtTheirRate, 0).values = {FindingValue::OfRate(*made)};
    else
      findings.Add(FindingKind::framesKept, 0).values = {rate};
    return;
  }
  if (!lastEnd || (!madeAtRate && !retimed)) return;
  if (madeAtRate) {
    const Rate made = *FramesMadeAt(list, options);
    const int64_t moved = Scaled(*lastEnd, plain.numerator, plain.denominator);
    // The re-timed frame's time less the made frame's: moved / readerRate − end / made.
    const int64_t off = moved * made.frames - *lastEnd * made.seconds * readerRate;
    const int64_t hundredths = Scaled(off, 100, readerRate * made.frames);
    const FindingKind kind = off == 0          ? FindingKind::retimedFramesExactly
                             : hundredths == 0 ? FindingKind::retimedFramesNearly
                                               : FindingKind::retimedFrames;
    findings.Add(kind, 0).values = {FindingValue::OfRate(made), rate,
                                    FindingValue::Number(*lastEnd), FindingValue::Number(moved),
                                    FindingValue::Offset(hundredths)};
  }
  if (retimed) {
    const int64_t before = Scaled(*lastEnd, plain.numerator, plain.denominator);
    const int64_t after = Scaled(*lastEnd, scale.numerator, scale.denominator);
    findings.Add(FindingKind::retimedForCopy, 0).values = {FindingValue::OfRate(*options.madeFor),
                                                           FindingValue::OfRate(*options.shownFrom),
                                                           Seconds(after - before, readerRate)};
  }
}

}  // namespace

int64_t ReadingFrames(uint64_t textBytes, int32_t readerRate) {
  constexpr int64_t leastMilliseconds = 1000;
  constexpr uint64_t bytesPerSecond = 17;
  const auto textMilliseconds = static_cast<int64_t>(
      std::min<uint64_t>(textBytes, bytesPerSecond * invertedCueSeconds) * 1000 / bytesPerSecond);
  return Scaled(std::max(leastMilliseconds, textMilliseconds), readerRate, millisecondsPerSecond);
}

struct TimelineMaker::Stages {
  int32_t readerRate;
  Scale scale;
  Sweep sweep;
};

TimelineMaker::TimelineMaker(const TimingOptions& options, uint64_t heldEntries, CueOrder order,
                             size_t cuesEachPass)
    : options_(options), heldEntries_(heldEntries), order_(order), cuesEachPass_(cuesEachPass) {}

TimelineMaker::~TimelineMaker() = default;

TimelineMaker::Stages& TimelineMaker::Started(const CueList& list) {
  if (!stages_) {
    const int32_t rate = ChooseReaderRate(list, options_);
    stages_.reset(new Stages{rate, FrameScale(list, options_, rate),
                             Sweep(heldEntries_, rate, order_ != CueOrder::sorted)});
  }
  return *stages_;
}

void TimelineMaker::Take(const CueList& list, std::span<const uint8_t> displayLines,
                         std::span<const LayoutStore> laidOut) {
  if (!inOrder_) return;
  Stages& stages = Started(list);
  if (readingLayouts_) return KeepLayouts(stages, laidOut);
  lastEnd_ = LastEnd(list.cues, lastEnd_);
  waiting_.insert(waiting_.end(), list.cues.begin(), list.cues.end());
  waitingLines_.insert(waitingLines_.end(), displayLines.begin(), displayLines.end());
  // The last cue with text ends, where it has no end of its own, where the next one begins:
  // it waits for it, and the cues without text after it with it.
  size_t lastWithText = waiting_.size();
  while (lastWithText > 0 && waitingLines_[lastWithText - 1] == 0) --lastWithText;
  TimeWaiting(list, stages, lastWithText == 0 ? waiting_.size() : lastWithText - 1);
  KeepLayouts(stages, laidOut);
}

// Keeps the layouts the writer will read: as the cues come, of those waiting, on screen or shown
// by a held entry; else those the layout stage kept as wanted.
void TimelineMaker::KeepLayouts(const Stages& stages, std::span<const LayoutStore> laidOut) {
  if (order_ != CueOrder::asRead) {
    for (const LayoutStore& store : laidOut) layouts_.Append(store, LayoutStore::All);
    return;
  }
  const std::vector<uint64_t> held = stages.sweep.HeldTextOffsets();
  const uint64_t firstWaiting = waiting_.empty() ? UINT64_MAX : waiting_.front().textOffset;
  const LayoutStore::Held isHeld = [&](uint64_t textOffset) {
    return textOffset >= firstWaiting || std::binary_search(held.begin(), held.end(), textOffset);
  };
  layouts_.KeepOnly(isHeld);
  for (const LayoutStore& store : laidOut) layouts_.Append(store, isHeld);
}

// All of them, where all are held or the cues come as they are read; taken by their starts, none
// while they are timed, and then those of the cues shown.
LayoutStore::Held TimelineMaker::LayoutsWanted() const {
  if (order_ != CueOrder::inPasses) return LayoutStore::All;
  return [this](uint64_t textOffset) {
    return std::binary_search(shownTexts_.begin(), shownTexts_.end(), textOffset);
  };
}

void TimelineMaker::Expect(size_t cues) {
  if (order_ == CueOrder::sorted) timed_.reserve(cues);
}

// Keeps the earliest `cuesEachPass_` of the cues after those of the passes before, the latest of
// them first (a heap); the first reading tells of the cues out of order.
void TimelineMaker::Select(const TimedCue& cue, const CueList& list) {
  if (pass_ == 0 && lastStart_ && cue.start < *lastStart_)
    timing_.Add(FindingKind::sorted, [&] { return list.LineOf(cue); });
  lastStart_ = cue.start;
  if (lastOfPass_ && !ComesBefore(*lastOfPass_, cue)) return;
  if (timed_.size() < cuesEachPass_) {
    timed_.push_back(cue);
    std::push_heap(timed_.begin(), timed_.end(), ComesBefore);
  } else if (ComesBefore(cue, timed_.front())) {
    std::pop_heap(timed_.begin(), timed_.end(), ComesBefore);
    timed_.back() = cue;
    std::push_heap(timed_.begin(), timed_.end(), ComesBefore);
  }
}

bool TimelineMaker::AnotherPass(const CueList& list) {
  if (order_ != CueOrder::inPasses || readingLayouts_) return false;
  Stages& stages = Started(list);
  TimeWaiting(list, stages, waiting_.size());
  std::sort_heap(timed_.begin(), timed_.end(), ComesBefore);
  for (const TimedCue& cue : timed_) stages.sweep.Feed(cue);
  const bool lastPass = timed_.size() < cuesEachPass_;
  lastOfPass_ = timed_.empty() ? lastOfPass_ : timed_.back();
  timed_.clear();
  ++pass_;
  readingLayouts_ = lastPass;
  if (lastPass) shownTexts_ = stages.sweep.HeldTextOffsets();
  // Refused for its entries, the timeline needs no layouts.
  return !lastPass || stages.sweep.EntryCount() <= heldEntries_;
}

void TimelineMaker::Place(const TimedCue& cue, Stages& stages) {
  if (order_ == CueOrder::sorted) return timed_.push_back(cue);
  if (!inOrder_ || !stages.sweep.InOrder(cue)) return void(inOrder_ = false);
  stages.sweep.Feed(cue);
}

void TimelineMaker::TimeWaiting(const CueList& list, Stages& stages, size_t count) {
  TimeCues(waiting_, waitingLines_, count, stages.scale, stages.readerRate, list,
           pass_ == 0 ? timing_ : toldBefore_, [&](const TimedCue& cue) {
             if (order_ == CueOrder::inPasses) return Select(cue, list);
             Place(cue, stages);
           });
  const auto timed = static_cast<std::ptrdiff_t>(count);
  waiting_.erase(waiting_.begin(), waiting_.begin() + timed);
  waitingLines_.erase(waitingLines_.begin(), waitingLines_.begin() + timed);
}

Timeline TimelineMaker::Finish(CueList& list) {
  Stages& stages = Started(list);
  Timeline timeline;
  timeline.readerRate = stages.readerRate;
  TimeWaiting(list, stages, waiting_.size());
  if (!inOrder_) return timeline;
  Findings found;
  DescribeTiming(list, lastEnd_, options_, stages.scale, stages.readerRate, found);
  found.Append(timing_);
  if (order_ == CueOrder::sorted) {
    SortByStart(timed_, list, found);
    stages.sweep.Reserve(std::min<uint64_t>(timed_.size(), heldEntries_));
    for (const TimedCue& cue : timed_) stages.sweep.Feed(cue);
  }
  stages.sweep.Finish();
  KeepLayouts(stages, {});
  layouts_.Sort();
  stages.sweep.Report(list, found);
  list.findings.Merge(found);
  timeline.entryCount = stages.sweep.EntryCount();
  if (order_ == CueOrder::sorted) {
    timeline.entries = stages.sweep.TakeEntries();
    timeline.cues = std::move(timed_);
  } else if (timeline.entryCount <= heldEntries_) {
    timeline.entries = stages.sweep.TakeEntries();
    timeline.cues = stages.sweep.TakeShownCues(timeline.entries);
  }
  timeline.layouts = std::move(layouts_);
  return timeline;
}

Timeline MakeTimeline(std::string_view text, const FormatDecision& format,
                      const LineMeasure& measure, TimelineMaker& maker, CueList& list) {
  maker.Expect(format.cueLines);
  const CueDrain drain = [&](CueList& batch) {
    if (!maker.InOrder()) return;
    const LaidOutBatch laidOut = LayOutCues(text, batch, measure, maker.LayoutsWanted());
    maker.Take(batch, laidOut.displayLines, laidOut.laidOut);
  };
  list = ReadCues(text, format, &drain);
  while (maker.AnotherPass(list)) ReadCues(text, format, &drain);
  return maker.Finish(list);
}

Timeline BuildTimeline(CueList& list, std::span<const uint8_t> displayLines,
                       const TimingOptions& options, uint64_t heldEntries) {
  TimelineMaker maker(options, heldEntries, CueOrder::sorted);
  maker.Take(list, displayLines);
  return maker.Finish(list);
}

int64_t PartBoundary(const TimedCue& cue, const PartPlace& place, int32_t readerRate) {
  const int64_t span = cue.end - cue.start;
  const int64_t least = ReadingFrames(0, readerRate);
  const int64_t each = span / least >= place.parts ? least : 0;
  const __int128 shared = span - each * place.parts;
  return cue.start + each * place.before +
         static_cast<int64_t>(shared * place.bytesBefore / place.totalBytes);
}
