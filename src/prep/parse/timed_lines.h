#pragma once
// What the SubRip and WebVTT readers share: the lines with one line of look-ahead, and the cue
// being read, whose text grows line by line.

#include <algorithm>
#include <limits>
#include <span>
#include <string_view>

#include "prep/common/characters.h"
#include "prep/common/source_lines.h"
#include "prep/parse/cues.h"
#include "prep/parse/timestamp.h"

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
  // The lines read so far, all of them at the end.
  uint64_t Count() const { return cursor_.Number(); }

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

// Room made for a part of a file's cues among the file's: as many as the part has lines that
// hold a time's arrow, which every cue's time line does. Filled in order, as a vector would be.
class CueRoom {
 public:
  explicit CueRoom(std::span<Cue> room) : room_(room) {}
  void push_back(const Cue& cue) { room_[size_++] = cue; }
  bool empty() const { return size_ == 0; }
  size_t size() const { return size_; }

 private:
  std::span<Cue> room_;
  size_t size_ = 0;
};

inline bool IsBlankLine(std::string_view line) {
  return Trimmed(line).empty();
}

// The cue being read: opened at its time line, its text the lines that follow it. Finished cues
// go to `Cues` (a vector, or a CueRoom), what was left out to the findings.
template <typename Cues>
class CueInProgress {
 public:
  CueInProgress(Cues& cues, Findings& findings) : cues_(cues), findings_(findings) {}

  bool Open() const { return open_; }

  // A time line: starts a cue, or, when its times are out of range, skips the text after it.
  void Start(const NumberedLine& line) {
    Close();
    const TimeLine& times = line.times;
    skipping_ = times.reading != TimeReading::read;
    if (skipping_) return void(findings_.Add(FindingKind::outOfRange, line.number));
    if (times.shortFields) findings_.Add(FindingKind::shortTimeFields, line.number);
    cue_ = Cue{times.start, times.end, 0, 0, 0};
    line_ = line.number;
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
    if (open_ && !hasText_) findings_.Add(FindingKind::emptyCue, line_);
    if (open_ && hasText_) cues_.push_back(cue_);
    open_ = false;
    skipping_ = false;
  }

 private:
  Cues& cues_;
  Findings& findings_;
  Cue cue_{};
  uint64_t line_ = 0;  // of the cue's time line
  bool open_ = false;
  bool skipping_ = false;
  bool hasText_ = false;
};

// The lines of a SubRip or WebVTT file after its header, into cues: a blank line ends the cue
// being read, a time line starts one, and `other` takes every other line for the format.
template <typename Cues, typename Other>
void ReadTimedLines(LookaheadLines& lines, CueInProgress<Cues>& cue, Findings& findings,
                    Other other) {
  NumberedLine line;
  while (lines.Next(line)) {
    if (IsBlankLine(line.text)) {
      cue.Close();
      findings.Add(FindingKind::blankLine, line.number);
    } else if (line.IsTimeLine()) {
      cue.Start(line);
    } else {
      other(line);
    }
  }
  cue.Close();
}
