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

// The cue's times as frames; false (with a finding) when it is not kept.
bool TimeCue(Cue& cue, int64_t nextStart, Scale scale, int32_t readerRate, CueList& list) {
  Findings& findings = list.findings;
  const auto line = [&] { return list.LineOf(cue); };
  if (cue.displayLines == 0) return findings.Add(FindingKind::emptyCue, line), false;
  if (cue.end == cue.start && !cue.openEnd)
    return findings.Add(FindingKind::zeroLength, line), false;
  const int64_t start = Scaled(cue.start, scale.numerator, scale.denominator);
  int64_t end = Scaled(cue.end, scale.numerator, scale.denominator);
  if (cue.openEnd || cue.end < cue.start) {
    findings.Add(cue.openEnd ? FindingKind::noEndFrame : FindingKind::inverted, line).values = {
        FindingValue::Number(invertedCueSeconds)};
    end = SlipEnd(cue, start, nextStart, readerRate);
  }
  if (end <= 0) return findings.Add(FindingKind::beforeZero, line), false;
  if (start > lastFrame - 1 || end > lastFrame)
    return findings.Add(FindingKind::outOfRange, line), false;
  cue.start = start;
  cue.end = end;
  if (cue.start < 0) {
    findings.Add(FindingKind::movedToZero, line);
    cue.start = 0;
  }
  if (cue.end == cue.start) {
    findings.Add(FindingKind::lengthened, line);
    ++cue.end;
  }
  return true;
}

// Whether `next`, the next cue with text, ends `cue` where it starts: where it starts later in
// the file's own times, which the rounding to reader frames may make the same frame; not where
// its end lies before its start, as though its times were mistyped; a cue without an end starts
// where it says.
bool EndsAtTheStartOf(const Cue& cue, const Cue& next) {
  return next.start > cue.start && (next.openEnd || next.end >= next.start);
}

void TimeCues(CueList& list, Scale scale, int32_t readerRate) {
  std::vector<Cue>& cues = list.cues;
  size_t kept = 0;
  size_t next = 0;  // the first cue with text after the one being timed; only moves on
  for (size_t i = 0; i < cues.size(); ++i) {
    next = std::max(next, i + 1);
    while (next < cues.size() && cues[next].displayLines == 0) ++next;
    const int64_t nextStart = next < cues.size() && EndsAtTheStartOf(cues[i], cues[next])
                                  ? Scaled(cues[next].start, scale.numerator, scale.denominator)
                                  : std::numeric_limits<int64_t>::max();
    if (TimeCue(cues[i], nextStart, scale, readerRate, list)) cues[kept++] = cues[i];
  }
  cues.resize(kept);
}

void SortByStart(CueList& list) {
  std::vector<Cue>& cues = list.cues;
  for (size_t i = 1; i < cues.size(); ++i)
    if (cues[i].start < cues[i - 1].start)
      list.findings.Add(FindingKind::sorted, [&] { return list.LineOf(cues[i]); });
  if (list.findings[FindingKind::sorted].count == 0) return;
  // Text offsets grow in file order: by them, cues of equal starts keep it, without the copy of
  // the cues that a stable sort makes.
  std::sort(cues.begin(), cues.end(), [](const Cue& a, const Cue& b) {
    return a.start != b.start ? a.start < b.start : a.textOffset < b.textOffset;
  });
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
  Sweep(std::vector<Cue>& cues, uint64_t heldEntries, int32_t readerRate)
      : cues_(cues),
        shown_(cues.size()),
        heldEntries_(heldEntries),
        readingFrames_(ReadingFrames(0, readerRate)) {
    entries_.reserve(std::min<uint64_t>(cues.size(), heldEntries));
  }

  std::vector<Entry> Run() {
    const int64_t never = std::numeric_limits<int64_t>::max();
    size_t next = 0;
    int64_t time = cues_.empty() ? 0 : cues_[0].start;
    while (next < cues_.size() || !active_.empty()) {
      const int64_t nextStart = next < cues_.size() ? cues_[next].start : never;
      const int64_t nextEnd = ends_.empty() ? never : ends_.begin()->first;
      const int64_t boundary = std::min(nextStart, nextEnd);
      if (!active_.empty() && boundary > time) Show(time, boundary);
      time = boundary;
      while (!ends_.empty() && ends_.begin()->first <= time) Leave(ends_.begin()->second);
      for (; next < cues_.size() && cues_[next].start <= time; ++next) {
        Enter(static_cast<uint32_t>(next));
        if (active_.size() > followedCues) {
          const uint32_t oldest = active_.begin()->first;
          shown_[oldest] |= outnumbered;
          Leave(oldest);
        }
      }
    }
    return std::move(entries_);
  }

  uint64_t EntryCount() const { return entryCount_; }

  void Report(CueList& list) const {
    Findings& findings = list.findings;
    // Leave marks what a cue gave way to whether it was shown or not: one never shown is said
    // as such alone.
    for (size_t i = 0; i < cues_.size(); ++i) {
      const auto line = [&] { return list.LineOf(cues_[i]); };
      if ((shown_[i] & shownAtAll) == 0) {
        findings.Add(FindingKind::hidden, line);
        continue;
      }
      if ((shown_[i] & shownTogether) != 0) findings.Add(FindingKind::sharedScreen, line);
      if ((shown_[i] & shownByOneLine) != 0) findings.Add(FindingKind::sharedLine, line);
      if ((shown_[i] & gaveWay) != 0) findings.Add(FindingKind::endedEarly, line);
      if ((shown_[i] & gaveWayToEarlier) != 0) findings.Add(FindingKind::waitedForEarlier, line);
      if ((shown_[i] & crowdedOut) != 0) findings.Add(FindingKind::crowded, line);
      if ((shown_[i] & outnumbered) != 0)
        findings.Add(FindingKind::outnumbered, line).values = {
            FindingValue::Number(static_cast<int64_t>(followedCues))};
    }
  }

 private:
  // What `cue` may still be kept off the screen at `time`: what its share leaves, less a frame for
  // the rounding of its times and the passes of redrawing, less the time it has been kept off so
  // far; negative once it is past helping.
  int64_t Spare(uint32_t cue, int64_t time) const {
    const Cue& c = cues_[cue];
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
    const auto starting = [&](uint32_t c) { return cues_[c].start == time; };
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
    const Cue& above = cues_[earlier];
    const Cue& below = cues_[later];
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
    if (cues_[later].start == time) return keptOffUntil(later);
    if (holder_ == earlier || holder_ == later) {
      const auto kept = keptOffUntil(holder_);
      if (kept.second != std::numeric_limits<int64_t>::max()) return kept;
    }
    return keptOffUntil(cues_[later].end >= cues_[earlier].end ? later : earlier);
  }

  void Show(int64_t from, int64_t to) {
    while (from < to) {
      const uint32_t newest = active_.rbegin()->first;
      uint32_t shown = newest, beside = noCue;
      int64_t again = std::numeric_limits<int64_t>::max();
      if (active_.size() > 1 && cues_[newest].displayLines <= 2)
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
  // it began, and those it was kept off for an earlier cue that did not fit beside it.
  struct OnScreen {
    Frames shown;
    Frames atStart;
    int64_t keptOffByEarlier = 0;
  };

  // An entry of `first` alone or above `second` over [from, to), or the growth of the last.
  void Emit(int64_t from, int64_t to, uint32_t first, uint32_t second) {
    const int64_t frames = to - from;
    if (second == noCue) {
      shownFrames_.alone += frames;
      active_.at(first).shown.alone += frames;
      shown_[first] |= shownAlone;
    } else {
      shownFrames_.together += frames;
      for (const uint32_t cue : {first, second}) {
        active_.at(cue).shown.together += frames;
        shown_[cue] |= cues_[cue].displayLines == 1 ? shownTogether : shownByOneLine;
      }
    }
    if (entryCount_ == 0 || last_.end != from || last_.first != first || last_.second != second) {
      last_ = Entry{static_cast<int32_t>(from), static_cast<int32_t>(from), first, second};
      if (entryCount_++ < heldEntries_) entries_.push_back(last_);
    }
    last_.end = static_cast<int32_t>(to);
    if (entryCount_ <= heldEntries_) entries_.back().end = last_.end;
  }

  // A cue's span is over: whether it was kept off the screen, crowded out by two cues beside each
  // other, given way to one that does not fit beside it or waited for an earlier one, follows
  // from the frames shown meanwhile.
  void Leave(uint32_t cue) {
    const auto [shown, atStart, keptOffByEarlier] = active_.at(cue);
    const int64_t byTwo = shownFrames_.together - atStart.together - shown.together;
    const int64_t byOne = shownFrames_.alone - atStart.alone - shown.alone - keptOffByEarlier;
    if (byTwo > 0) shown_[cue] |= cues_[cue].displayLines == 1 ? crowdedOut : gaveWay;
    if (byOne > 0) shown_[cue] |= gaveWay;
    if (keptOffByEarlier > 0) shown_[cue] |= gaveWayToEarlier;
    active_.erase(cue);
    sharing_.erase(cue);
    ends_.erase({cues_[cue].end, cue});
  }

  void Enter(uint32_t cue) {
    active_.emplace(cue, OnScreen{{}, shownFrames_});
    if (cues_[cue].displayLines <= 2) sharing_.insert(cue);
    ends_.emplace(cues_[cue].end, cue);
  }

  std::vector<Cue>& cues_;
  std::map<uint32_t, OnScreen> active_;
  std::set<uint32_t> sharing_;  // the active cues of at most two lines, which may share the screen
  std::set<std::pair<int64_t, uint32_t>> ends_;  // of the active cues, the soonest first
  uint32_t beside_ = noCue;                      // the cue last shown beside the newest
  uint32_t holder_ = noCue;  // the cue last shown alone of two that do not fit beside each other
  std::vector<Entry> entries_;
  uint64_t entryCount_ = 0;
  Entry last_{};  // the entry that grows while the same cues stay on screen, held or not
  std::vector<uint8_t> shown_;
  uint64_t heldEntries_;
  int64_t readingFrames_;  // the least time a line takes to read
  Frames shownFrames_;     // of all entries so far
};

// A count of frames at `rate` as the time it lasts.
FindingValue Seconds(int64_t frames, int32_t rate) {
  return FindingValue::Seconds(Scaled(frames, 100, rate));
}

// What the scale does to the times, told by the cue that ends last.
void DescribeTiming(CueList& list, const TimingOptions& options, Scale scale, int32_t readerRate) {
  Findings& findings = list.findings;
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
  if (list.cues.empty() || (!madeAtRate && !retimed)) return;
  const Cue& last = *std::max_element(list.cues.begin(), list.cues.end(),
                                      [](const Cue& a, const Cue& b) { return a.end < b.end; });
  if (madeAtRate) {
    const Rate made = *FramesMadeAt(list, options);
    const int64_t moved = Scaled(last.end, plain.numerator, plain.denominator);
    // The re-timed frame's time less the made frame's: moved / readerRate − end / made.
    const int64_t off = moved * made.frames - last.end * made.seconds * readerRate;
    const int64_t hundredths = Scaled(off, 100, readerRate * made.frames);
    const FindingKind kind = off == 0          ? FindingKind::retimedFramesExactly
                             : hundredths == 0 ? FindingKind::retimedFramesNearly
                                               : FindingKind::retimedFrames;
    findings.Add(kind, 0).values = {FindingValue::OfRate(made), rate,
                                    FindingValue::Number(last.end), FindingValue::Number(moved),
                                    FindingValue::Offset(hundredths)};
  }
  if (retimed) {
    const int64_t before = Scaled(last.end, plain.numerator, plain.denominator);
    const int64_t after = Scaled(last.end, scale.numerator, scale.denominator);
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

Timeline BuildTimeline(CueList& list, const TimingOptions& options, uint64_t heldEntries) {
  Timeline timeline;
  timeline.readerRate = ChooseReaderRate(list, options);
  const Scale scale = FrameScale(list, options, timeline.readerRate);
  DescribeTiming(list, options, scale, timeline.readerRate);
  TimeCues(list, scale, timeline.readerRate);
  SortByStart(list);
  Sweep sweep(list.cues, heldEntries, timeline.readerRate);
  timeline.entries = sweep.Run();
  timeline.entryCount = sweep.EntryCount();
  sweep.Report(list);
  return timeline;
}

int64_t PartBoundary(const Cue& cue, const PartPlace& place, int32_t readerRate) {
  const int64_t span = cue.end - cue.start;
  const int64_t least = ReadingFrames(0, readerRate);
  const int64_t each = span / least >= place.parts ? least : 0;
  const __int128 shared = span - each * place.parts;
  return cue.start + each * place.before +
         static_cast<int64_t>(shared * place.bytesBefore / place.totalBytes);
}
