#include "prep/timeline.h"

#include <algorithm>
#include <limits>
#include <queue>
#include <set>

#include "subtitles/subtitle_loader.h"

namespace {

constexpr int64_t millisecondsPerSecond = 1000;
constexpr int64_t lastFrame = std::numeric_limits<int32_t>::max();

// A scale of times: value × numerator / denominator.
struct Scale {
  int64_t numerator = 1;
  int64_t denominator = 1;
};

// What the times of `list` are multiplied by to become reader frames at `readerRate`.
Scale FrameScale(const CueList& list, const TimingOptions& options, int32_t readerRate) {
  Scale scale;
  if (list.format != SubtitleFormat::microDvd) {
    scale = {readerRate, millisecondsPerSecond};
  } else {
    const std::optional<Rate> made =
        options.framesMadeAt
            ? options.framesMadeAt
            : (list.hasHeaderRate ? std::optional<Rate>(list.headerRate) : std::nullopt);
    if (made) scale = {readerRate * made->seconds, made->frames};
  }
  if (options.madeFor && options.shownFrom) {
    scale.numerator *= options.madeFor->frames * options.shownFrom->seconds;
    scale.denominator *= options.madeFor->seconds * options.shownFrom->frames;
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

// The cue's times as frames; false (with a finding) when it is not kept.
bool TimeCue(Cue& cue, int64_t nextStart, Scale scale, int32_t readerRate, Findings& findings) {
  if (cue.displayLines == 0) return findings.Add(FindingKind::emptyCue, cue.line), false;
  if (cue.end == cue.start) return findings.Add(FindingKind::zeroLength, cue.line), false;
  const int64_t start = Scaled(cue.start, scale.numerator, scale.denominator);
  int64_t end = Scaled(cue.end, scale.numerator, scale.denominator);
  if (cue.end < cue.start) {
    findings.Add(FindingKind::inverted, cue.line).a = std::to_string(invertedCueSeconds);
    end = start + invertedCueSeconds * readerRate;
    if (nextStart > start) end = std::min(end, nextStart);
  }
  if (end <= 0) return findings.Add(FindingKind::beforeZero, cue.line), false;
  if (start > lastFrame - 1 || end > lastFrame)
    return findings.Add(FindingKind::outOfRange, cue.line), false;
  cue.start = start;
  cue.end = end;
  if (cue.start < 0) {
    findings.Add(FindingKind::movedToZero, cue.line);
    cue.start = 0;
  }
  if (cue.end == cue.start) {
    findings.Add(FindingKind::lengthened, cue.line);
    ++cue.end;
  }
  return true;
}

void TimeCues(CueList& list, Scale scale, int32_t readerRate) {
  std::vector<Cue>& cues = list.cues;
  size_t kept = 0;
  for (size_t i = 0; i < cues.size(); ++i) {
    const int64_t nextStart = i + 1 < cues.size() && cues[i + 1].end >= cues[i + 1].start
                                  ? Scaled(cues[i + 1].start, scale.numerator, scale.denominator)
                                  : std::numeric_limits<int64_t>::max();
    if (TimeCue(cues[i], nextStart, scale, readerRate, list.findings)) cues[kept++] = cues[i];
  }
  cues.resize(kept);
}

void SortByStart(CueList& list) {
  std::vector<Cue>& cues = list.cues;
  for (size_t i = 1; i < cues.size(); ++i)
    if (cues[i].start < cues[i - 1].start) list.findings.Add(FindingKind::sorted, cues[i].line);
  if (list.findings[FindingKind::sorted].count == 0) return;
  std::stable_sort(cues.begin(), cues.end(),
                   [](const Cue& a, const Cue& b) { return a.start < b.start; });
}

enum Shown : uint8_t { shownAlone = 1, shownTogether = 2, gaveWay = 4 };

// A walk over the cues' starts and ends: between two of them the cues on screen stay the same,
// and one entry (or the growth of the last) shows the latest of them, or the latest two where
// each is one line.
class Sweep {
 public:
  Sweep(std::vector<Cue>& cues, const LineCounter& countLines)
      : cues_(cues), countLines_(countLines), shown_(cues.size()) {
    entries_.reserve(cues.size());
  }

  std::vector<Entry> Run() {
    using End = std::pair<int64_t, uint32_t>;
    std::priority_queue<End, std::vector<End>, std::greater<>> ends;
    const int64_t never = std::numeric_limits<int64_t>::max();
    size_t next = 0;
    int64_t time = cues_.empty() ? 0 : cues_[0].start;
    while (next < cues_.size() || !active_.empty()) {
      const int64_t nextStart = next < cues_.size() ? cues_[next].start : never;
      const int64_t nextEnd = ends.empty() ? never : ends.top().first;
      const int64_t boundary = std::min(nextStart, nextEnd);
      if (!active_.empty() && boundary > time) Show(time, boundary);
      time = boundary;
      while (!ends.empty() && ends.top().first <= time) {
        active_.erase(ends.top().second);
        ends.pop();
      }
      for (; next < cues_.size() && cues_[next].start <= time; ++next) {
        active_.insert(static_cast<uint32_t>(next));
        ends.emplace(cues_[next].end, static_cast<uint32_t>(next));
      }
    }
    return std::move(entries_);
  }

  void Report(Findings& findings) const {
    for (size_t i = 0; i < cues_.size(); ++i) {
      if (shown_[i] == 0) findings.Add(FindingKind::hidden, cues_[i].line);
      if ((shown_[i] & shownTogether) != 0) findings.Add(FindingKind::sharedScreen, cues_[i].line);
      if (shown_[i] != 0 && (shown_[i] & gaveWay) != 0)
        findings.Add(FindingKind::endedEarly, cues_[i].line);
    }
  }

 private:
  void Show(int64_t from, int64_t to) {
    const uint32_t last = *active_.rbegin();
    uint32_t first = last, second = noCue;
    if (active_.size() >= 2) {
      const uint32_t before = *std::next(active_.rbegin());
      if (DisplayLines(before) == 1 && DisplayLines(last) == 1) {
        first = before;
        second = last;
      }
    }
    for (const uint32_t cue : active_) {
      if (cue == first || cue == second) {
        shown_[cue] |= second == noCue ? shownAlone : shownTogether;
      } else {
        shown_[cue] |= gaveWay;
      }
    }
    if (!entries_.empty() && entries_.back().end == from && entries_.back().first == first &&
        entries_.back().second == second) {
      entries_.back().end = static_cast<int32_t>(to);
      return;
    }
    entries_.push_back(Entry{static_cast<int32_t>(from), static_cast<int32_t>(to), first, second});
  }

  uint8_t DisplayLines(uint32_t index) {
    uint8_t& lines = cues_[index].displayLines;
    if (lines == linesUncounted && countLines_) lines = countLines_(cues_[index]);
    return lines;
  }

  std::vector<Cue>& cues_;
  const LineCounter& countLines_;
  std::set<uint32_t> active_;
  std::vector<Entry> entries_;
  std::vector<uint8_t> shown_;
};

std::string Seconds(int64_t frames, int32_t rate) {
  const int64_t hundredths = Scaled(frames, 100, rate);
  const int64_t magnitude = hundredths < 0 ? -hundredths : hundredths;
  std::string text = std::to_string(magnitude / 100) + "." + std::to_string(magnitude % 100 / 10) +
                     std::to_string(magnitude % 10);
  return (hundredths < 0 ? "-" : "+") + text + " s";
}

// What the scale does to the times, told by the cue that ends last.
void DescribeTiming(const CueList& list, const TimingOptions& options, Scale scale,
                    Timeline& timeline) {
  const std::string rate = std::to_string(timeline.readerRate) + " fps";
  const bool retimed = options.madeFor && options.shownFrom;
  if (list.format != SubtitleFormat::microDvd) {
    timeline.timing.push_back("frames from the times at " + rate +
                              (options.readerRate ? "" : " (the default; --fps to change)"));
  }
  const bool madeAtRate =
      list.format == SubtitleFormat::microDvd && scale.numerator != scale.denominator;
  if (list.format == SubtitleFormat::microDvd && !madeAtRate && !retimed) {
    timeline.timing.push_back("MicroDVD frames kept as they are, for the reader at " + rate +
                              " (no rate in the file; --from-fps names the one they were made at)");
    return;
  }
  if (list.cues.empty() || (!madeAtRate && !retimed)) return;
  const Cue& last = *std::max_element(list.cues.begin(), list.cues.end(),
                                      [](const Cue& a, const Cue& b) { return a.end < b.end; });
  if (list.format == SubtitleFormat::microDvd) {
    const Rate made = options.framesMadeAt ? *options.framesMadeAt : list.headerRate;
    const int64_t moved = Scaled(last.end, scale.numerator, scale.denominator);
    timeline.timing.push_back(
        "re-timed the frames made at " + RateName(made) + " fps for the reader at " + rate +
        ": the last entry's end moves from frame " + std::to_string(last.end) + " to " +
        std::to_string(moved) + " (" + Seconds(moved - last.end, timeline.readerRate) + ")");
  }
  if (retimed) {
    const Scale plain = FrameScale(
        list, TimingOptions{options.readerRate, options.framesMadeAt, {}, {}}, timeline.readerRate);
    const int64_t before = Scaled(last.end, plain.numerator, plain.denominator);
    const int64_t after = Scaled(last.end, scale.numerator, scale.denominator);
    timeline.timing.push_back(
        "every time × " + RateName(*options.madeFor) + "/" + RateName(*options.shownFrom) +
        ", for a copy of the film at " + RateName(*options.shownFrom) +
        " fps: the last entry's end moves by " + Seconds(after - before, timeline.readerRate));
  }
}

}  // namespace

Timeline BuildTimeline(CueList& list, const TimingOptions& options, const LineCounter& countLines) {
  Timeline timeline;
  timeline.readerRate = ChooseReaderRate(list, options);
  const Scale scale = FrameScale(list, options, timeline.readerRate);
  DescribeTiming(list, options, scale, timeline);
  TimeCues(list, scale, timeline.readerRate);
  SortByStart(list);
  Sweep sweep(list.cues, countLines);
  timeline.entries = sweep.Run();
  sweep.Report(list.findings);
  return timeline;
}

int64_t PartBoundary(const Cue& cue, uint64_t bytesBefore, uint64_t totalBytes) {
  const __int128 span = cue.end - cue.start;
  return cue.start + static_cast<int64_t>(span * bytesBefore / totalBytes);
}
