#include "prep/parse/cue_readers.h"

#include <algorithm>
#include <atomic>
#include <limits>

#include "prep/common/characters.h"
#include "prep/common/source_lines.h"
#include "prep/common/workers.h"
#include "prep/parse/timestamp.h"

namespace {

struct FormatCounts {
  uint64_t timeLines = 0;
  uint64_t microDvdLines = 0;
  bool webVttHeader = false;
};

}  // namespace

std::string_view FormatName(SubtitleFormat format) {
  static constexpr std::string_view names[] = {
#define KESTROVA_PREP_FORMAT_NAME(name, text) text,
      KESTROVA_PREP_FORMATS(KESTROVA_PREP_FORMAT_NAME)
#undef KESTROVA_PREP_FORMAT_NAME
  };
  return names[static_cast<size_t>(format)];
}

namespace {

// Whether the first line of `text` that is not blank begins with "WEBVTT".
bool BeginsWebVtt(std::string_view text) {
  for (size_t start = PastLineEnds(text, 0); start < text.size();) {
    const size_t end = LineEndFrom(text, start);
    const std::string_view line = text.substr(start, end - start);
    if (!Trimmed(line).empty()) return line.starts_with("WEBVTT");
    start = PastLineEnds(text, end);
  }
  return false;
}

// The lines in "{…}{…}" form that are no time lines, each found by its first "{", which only
// blanks may stand before.
uint64_t MicroDvdLineCount(std::string_view text) {
  uint64_t count = 0;
  for (size_t at = text.find('{'); at != std::string_view::npos;) {
    const size_t end = LineEndFrom(text, at);
    size_t start = at;
    while (start > 0 && IsBlank(text[start - 1])) --start;
    const std::string_view line = text.substr(start, end - start);
    MicroDvdLine parts;
    if ((start == 0 || IsLineEnd(text[start - 1])) && !IsTimeLineShape(line) &&
        SplitMicroDvd(line, parts))
      ++count;
    at = text.find('{', end);
  }
  return count;
}

// The first line start at or after `at`, lines ended by LF: where a share of the text may begin.
size_t LineStartFrom(std::string_view text, size_t at) {
  if (at == 0 || at == text.size()) return at;
  return std::min(text.find('\n', at - 1), text.size() - 1) + 1;
}

}  // namespace

// By shape only: what the lines are, not whether each can be read; each kind found by a
// search through the whole text rather than line by line.
FormatDecision DecideFormat(std::string_view text) {
  constexpr size_t leastBytesShared = size_t{1} << 22;
  std::atomic<uint64_t> timeLines = 0, microDvdLines = 0;
  // Counted over the cores in shares of whole lines.
  InShares(text.size(), leastBytesShared, [&](size_t from, size_t to) {
    const size_t start = LineStartFrom(text, from);
    const std::string_view lines = text.substr(start, LineStartFrom(text, to) - start);
    timeLines += TimeLineCount(lines);
    microDvdLines += MicroDvdLineCount(lines);
  });
  const FormatCounts counts{timeLines, microDvdLines, BeginsWebVtt(text)};
  if (counts.timeLines == 0 && counts.microDvdLines == 0) return {};
  if (counts.microDvdLines > counts.timeLines)
    return {SubtitleFormat::microDvd, static_cast<size_t>(counts.microDvdLines)};
  // The counts are of lines in the text, so they fit its size.
  return {counts.webVttHeader ? SubtitleFormat::webVtt : SubtitleFormat::subRip,
          static_cast<size_t>(counts.timeLines)};
}

namespace {

CueList ReadAnyCues(std::string_view text, const FormatDecision& decision, const CueDrain* drain) {
  switch (decision.format) {
    case SubtitleFormat::subRip:
      return ReadSubRip(text, decision.cueLines, drain);
    case SubtitleFormat::webVtt:
      return ReadWebVtt(text, decision.cueLines, drain);
    case SubtitleFormat::microDvd:
      return ReadMicroDvd(text, decision.cueLines, drain);
    case SubtitleFormat::none:
      break;
  }
  return {};
}

}  // namespace

CueList ReadCues(std::string_view text, const FormatDecision& decision, const CueDrain* drain) {
  CueList list = ReadAnyCues(text, decision, drain);
  list.Drain();
  list.drain = nullptr;
  return list;
}
