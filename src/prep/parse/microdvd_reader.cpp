// MicroDVD: one cue a line, "{start}{end}text", frames in braces and "|" between display lines.

#include <algorithm>
#include <limits>

#include "prep/common/characters.h"
#include "prep/common/source_lines.h"
#include "prep/parse/cue_readers.h"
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

void ReadLine(std::string_view text, const LineCursor& cursor, std::string_view line,
              CueList& list) {
  const uint64_t number = cursor.Number();
  MicroDvdLine parts;
  if (Trimmed(line).empty()) return void(list.findings.Add(FindingKind::blankLine, number));
  Cue cue{0, 0, 0, 0, 0};
  const bool split = SplitMicroDvd(line, parts);
  const FrameReading start = split ? ReadFrame(parts.start, cue.start) : FrameReading::malformed;
  cue.openEnd = split && parts.end.empty();
  const FrameReading end = cue.openEnd ? FrameReading::read
                           : split     ? ReadFrame(parts.end, cue.end)
                                       : FrameReading::malformed;
  if (start == FrameReading::malformed || end == FrameReading::malformed)
    return void(list.findings.Add(FindingKind::unreadableLine, number));
  if (start == FrameReading::outOfRange || end == FrameReading::outOfRange)
    return void(list.findings.Add(FindingKind::outOfRange, number));
  Rate rate;
  if (list.NoCueRead() && !list.hasHeaderRate && !cue.openEnd &&
      IsRateHeader(cue.start, cue.end, parts.rest, rate)) {
    list.hasHeaderRate = true;
    list.headerRate = rate;
    list.findings.Add(FindingKind::rateHeader, number).values = {FindingValue::OfRate(rate)};
    return;
  }
  if (Trimmed(parts.rest).empty()) return void(list.findings.Add(FindingKind::emptyCue, number));
  cue.textOffset = static_cast<uint64_t>(parts.rest.data() - text.data());
  cue.textSize = static_cast<uint32_t>(std::min<size_t>(parts.rest.size(), UINT32_MAX));
  list.Keep(cue);
}

}  // namespace

bool SplitMicroDvd(std::string_view line, MicroDvdLine& parts) {
  line = Trimmed(line);
  if (!line.starts_with('{')) return false;
  const size_t firstClose = line.find('}');
  if (firstClose == std::string_view::npos) return false;
  const std::string_view rest = Trimmed(line.substr(firstClose + 1));
  const size_t secondClose = rest.find('}');
  if (!rest.starts_with('{') || secondClose == std::string_view::npos) return false;
  parts = {Trimmed(line.substr(1, firstClose - 1)), Trimmed(rest.substr(1, secondClose - 1)),
           rest.substr(secondClose + 1)};
  return true;
}

bool IsRateHeader(int64_t start, int64_t end, std::string_view text, Rate& rate) {
  // Stray braces before the rate are a common slip: "{1}{1}}25".
  text = Trimmed(text);
  while (text.starts_with('}')) text.remove_prefix(1);
  return start >= 0 && start <= 1 && end >= 0 && end <= 1 && ParseRate(Trimmed(text), rate);
}

CueList ReadMicroDvd(std::string_view text, size_t expected, const CueDrain* drain) {
  CueList list = ListToRead(SubtitleFormat::microDvd, text, drain);
  list.Reserve(expected);
  LineCursor cursor(text);
  std::string_view line;
  while (cursor.Next(line)) ReadLine(text, cursor, line, list);
  list.lineEnds = cursor.Ends();
  return list;
}
