// MicroDVD: one cue a line, "{start}{end}text", frames in braces and "|" between display lines.

#include <algorithm>
#include <limits>

#include "prep/characters.h"
#include "prep/cue_readers.h"
#include "prep/source_lines.h"
#include "subtitles/number_syntax.h"

namespace {

enum class FrameReading { read, malformed, outOfRange };

FrameReading ReadFrame(std::string_view text, int64_t& frame) {
  int32_t value = 0;
  if (ParseNumber(text, value)) {
    frame = value;
    return FrameReading::read;
  }
  return IsSignedDecimal(text) ? FrameReading::outOfRange : FrameReading::malformed;
}

// Each line ends as one cue, one finding or the file's rate, and the first test that applies
// decides. `line` must be a view into `text`, as the cursor gives it, for the offset below to
// hold.
void ReadLine(std::string_view text, const LineCursor& cursor, std::string_view line,
              CueList& list) {
  const uint64_t number = cursor.Number();
  MicroDvdLine parts;
  if (Trimmed(line).empty()) return void(list.findings.Add(FindingKind::blankLine, number));
  Cue cue{0, 0, number, 0, 0, 0};
  const bool split = SplitMicroDvd(line, parts);
  const FrameReading start = split ? ReadFrame(parts.start, cue.start) : FrameReading::malformed;
  const FrameReading end = split ? ReadFrame(parts.end, cue.end) : FrameReading::malformed;
  // Malformed goes before out of range, so "{x}{99999999999}Hi" is reported once, as unreadable.
  if (start == FrameReading::malformed || end == FrameReading::malformed)
    return void(list.findings.Add(FindingKind::unreadableLine, number));
  if (start == FrameReading::outOfRange || end == FrameReading::outOfRange)
    return void(list.findings.Add(FindingKind::outOfRange, number));
  Rate rate;
  // A rate is looked for only until the first cue is stored and only once; after that a line of
  // the same form is treated like any other cue. Blank or refused lines before it do not matter.
  if (list.cues.empty() && !list.hasHeaderRate &&
      IsRateHeader(cue.start, cue.end, parts.rest, rate)) {
    list.hasHeaderRate = true;
    list.headerRate = rate;
    list.findings.Add(FindingKind::rateHeader, number).a = RateName(rate);
    return;
  }
  if (Trimmed(parts.rest).empty()) return void(list.findings.Add(FindingKind::emptyCue, number));
  // The cue keeps a place in the text, not a copy: for a first line "{10}{50}Hi" offset 8 and size
  // 2. So the text must outlive the use of the cues.
  cue.textOffset = static_cast<uint64_t>(parts.rest.data() - text.data());
  cue.textSize = static_cast<uint32_t>(std::min<size_t>(parts.rest.size(), UINT32_MAX));
  list.cues.push_back(cue);
}

}  // namespace

CueList ReadMicroDvd(std::string_view text, size_t expected) {
  CueList list;
  list.format = SubtitleFormat::microDvd;
  // Only room set aside: a wrong `expected` costs memory or moves, not cues.
  list.cues.reserve(expected);
  LineCursor cursor(text);
  std::string_view line;
  while (cursor.Next(line)) ReadLine(text, cursor, line, list);
  // Taken after the loop, when the line ends of the whole text have been counted.
  list.lineEnds = cursor.Ends();
  return list;
}
