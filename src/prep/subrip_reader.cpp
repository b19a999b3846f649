// SubRip: numbered blocks of a time line and text lines, ended by a blank line.

#include <algorithm>

#include "prep/cue_readers.h"
#include "prep/timed_lines.h"

namespace {

bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

CueList ReadSubRip(std::string_view text, size_t expected) {
  CueList list;
  list.format = SubtitleFormat::subRip;
  list.cues.reserve(expected);
  LookaheadLines lines(text);
  CueInProgress cue(list);
  NumberedLine line;
  while (lines.Next(line)) {
    if (IsBlank(line.text)) {
      cue.Close();
      list.findings.Add(FindingKind::blankLine, line.number);
    } else if (line.IsTimeLine()) {
      cue.Start(line);
    } else if (AllDigits(Trimmed(line.text)) &&
               (!cue.Open() || lines.Peek().times.reading == TimeReading::read)) {
      // A number stands before its time line; inside a cue, "1984" on its own is text.
      cue.Close();
      list.findings.Add(FindingKind::cueNumber, line.number);
    } else if (!cue.TakeText(line)) {
      list.findings.Add(list.cues.empty() ? FindingKind::headerLine : FindingKind::unreadableLine,
                        line.number);
    }
  }
  cue.Close();
  list.lineEnds = lines.Ends();
  return list;
}
