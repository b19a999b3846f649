#pragma once
// What the SubRip and WebVTT readers share: the lines with one line of look-ahead, and the cue
// being read, whose text grows line by line.

#include <algorithm>
#include <limits>
#include <string_view>

#include "prep/cue_text.h"
#include "prep/cues.h"
#include "prep/source_lines.h"
#include "prep/timestamp.h"

struct NumberedLine {
  std::string_view text;
  uint64_t number = 0;
  size_t offset = 0;
  bool present = false;
  // Its times, read once: `malformed` for every line that is no time line.
  TimeLine times{TimeReading::malformed, 0, 0};
  bool IsTimeLine() const { return times.reading != TimeReading::malformed; }
};

class LookaheadLines {
 public:
  explicit LookaheadLines(std::string_view text) : cursor_(text) { Advance(next_); }

  // The next line into `line`; false at the end.
  bool Next(NumberedLine& line) {
    if (!next_.present) return false;
    line = next_;
    Advance(next_);
    return true;
  }
  const NumberedLine& Peek() const { return next_; }
  const LineEnds& Ends() const { return cursor_.Ends(); }

 private:
  void Advance(NumberedLine& line) {
    line.present = cursor_.Next(line.text);
    line.number = cursor_.Number();
    line.offset = cursor_.Offset();
    line.times = line.present ? ReadTimeLine(line.text) : TimeLine{TimeReading::malformed, 0, 0};
  }
  LineCursor cursor_;
  NumberedLine next_;
};

inline bool IsBlank(std::string_view line) {
  return Trimmed(line).empty();
}

// The cue being read: opened at its time line, its text the lines that follow it.
class CueInProgress {
 public:
  explicit CueInProgress(CueList& list) : list_(list) {}

  bool Open() const { return open_; }

  // A time line: starts a cue, or, when its times are out of range, skips the text after it.
  void Start(const NumberedLine& line) {
    Close();
    const TimeLine& times = line.times;
    skipping_ = times.reading != TimeReading::read;
    if (skipping_) return void(list_.findings.Add(FindingKind::outOfRange, line.number));
    cue_ = Cue{times.start, times.end, line.number, 0, 0, 0};
    open_ = true;
    hasText_ = false;
  }

  // True when the line went to the cue (or to the skipped one).
  bool TakeText(const NumberedLine& line) {
    if (skipping_) return true;
    if (!open_) return false;
    if (!hasText_) cue_.textOffset = line.offset;
    hasText_ = true;
    const uint64_t size = line.offset + line.text.size() - cue_.textOffset;
    cue_.textSize = static_cast<uint32_t>(std::min<uint64_t>(size, UINT32_MAX));
    return true;
  }

  void Close() {
    if (open_ && !hasText_) list_.findings.Add(FindingKind::emptyCue, cue_.line);
    if (open_ && hasText_) list_.cues.push_back(cue_);
    open_ = false;
    skipping_ = false;
  }

 private:
  CueList& list_;
  Cue cue_{};
  bool open_ = false;
  bool skipping_ = false;
  bool hasText_ = false;
};
