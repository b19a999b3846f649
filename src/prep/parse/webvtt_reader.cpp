// WebVTT: a header block, then cue blocks and NOTE, STYLE and REGION blocks, each ended by a
// blank line or a time line. A cue identifier only follows a blank line; a line directly above a
// time line inside a cue is text of that cue.

#include "prep/parse/cue_readers.h"
#include "prep/parse/timed_lines.h"

namespace {

bool IsBlockStart(std::string_view line) {
  for (const std::string_view keyword : {"NOTE", "STYLE", "REGION"}) {
    if (line == keyword || (line.starts_with(keyword) &&
                            (line[keyword.size()] == ' ' || line[keyword.size()] == '\t')))
      return true;
  }
  return false;
}

// Whether the block ends above the next line: at a blank one, and at a time line, which no
// header, comment, style or region holds: the cue it begins is read.
bool BlockEndsAbove(const LookaheadLines& lines) {
  const std::string_view next = lines.Peek().text;
  return IsBlankLine(next) || next.find("-->") != std::string_view::npos;
}

// Drops the rest of a block as `kind`.
void DropBlock(LookaheadLines& lines, FindingKind kind, CueList& list) {
  NumberedLine line;
  while (lines.Peek().present && !BlockEndsAbove(lines) && lines.Next(line))
    list.findings.Add(kind, line.number);
}

// A line after a blank line that no time line stands above: an identifier, a block or stray.
void ReadOutsideCues(const NumberedLine& line, LookaheadLines& lines, CueList& list) {
  if (lines.Peek().times.reading == TimeReading::read)
    return void(list.findings.Add(FindingKind::cueNumber, line.number));
  if (!IsBlockStart(line.text))
    return void(list.findings.Add(FindingKind::unreadableLine, line.number));
  list.findings.Add(FindingKind::webVttBlock, line.number);
  DropBlock(lines, FindingKind::webVttBlock, list);
}

}  // namespace

CueList ReadWebVtt(std::string_view text, size_t expected, const CueDrain* drain) {
  CueList list = ListToRead(SubtitleFormat::webVtt, text, drain);
  list.Reserve(expected);
  LookaheadLines lines(text);
  KeptCues kept{list};
  CueInProgress cue(kept, list.findings);
  NumberedLine line;
  while (lines.Peek().present && IsBlankLine(lines.Peek().text) && lines.Next(line))
    list.findings.Add(FindingKind::blankLine, line.number);
  // "WEBVTT" and the header lines below it.
  DropBlock(lines, FindingKind::headerLine, list);
  ReadTimedLines(lines, cue, list.findings, [&](const NumberedLine& text) {
    if (!cue.TakeText(text)) ReadOutsideCues(text, lines, list);
  });
  list.lineEnds = lines.Ends();
  return list;
}
