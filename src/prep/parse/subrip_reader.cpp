// SubRip: numbered blocks of a time line and text lines, ended by a blank line.

#include <algorithm>
#include <numeric>
#include <vector>

#include "prep/common/workers.h"
#include "prep/parse/cue_readers.h"
#include "prep/parse/timed_lines.h"

namespace {

// What a part of the file holds besides its cues, its lines numbered from its own start.
struct PartRead {
  Findings findings;
  LineEnds ends;
  uint64_t lines = 0;
  size_t cues = 0;
};

template <typename Cues>
void ReadLines(std::string_view text, Cues& cues, PartRead& read) {
  LookaheadLines lines(text);
  CueInProgress cue(cues, read.findings);
  ReadTimedLines(lines, cue, read.findings, [&](const NumberedLine& line) {
    if (IsDigits(Trimmed(line.text)) &&
        (!cue.Open() || lines.Peek().times.reading == TimeReading::read)) {
      // A number stands before its time line; inside a cue, "1984" on its own is text.
      cue.Close();
      read.findings.Add(FindingKind::cueNumber, line.number);
    } else if (!cue.TakeText(line)) {
      read.findings.Add(cues.empty() ? FindingKind::headerLine : FindingKind::unreadableLine,
                        line.number);
    }
  });
  read.ends = lines.Ends();
  read.lines = lines.Count();
  read.cues = cues.size();
}

// The start of the first line at or after `from` that follows an empty line (ended by LF or
// CR LF), or the text's size.
size_t PastEmptyLine(std::string_view text, size_t from) {
  for (size_t end = text.find('\n', from); end != std::string_view::npos;
       end = text.find('\n', end + 1)) {
    const std::string_view after = text.substr(end + 1);
    if (after.starts_with('\n')) return end + 2;
    if (after.starts_with("\r\n")) return end + 3;
  }
  return text.size();
}

// Where the parts of a large file start, one for each core, or, where its cues are handed on in
// batches, one for each `partBytes`: each at a line after an empty line, where the reading
// starts afresh. A small file is one part.
std::vector<size_t> PartStarts(std::string_view text, bool inBatches) {
  constexpr size_t leastPartBytes = size_t{1} << 22;
  constexpr size_t batchPartBytes = size_t{1} << 20;
  const size_t wanted = inBatches ? text.size() / batchPartBytes
                                  : std::min(SpareCores() + 1, text.size() / leastPartBytes);
  std::vector<size_t> starts{0};
  for (size_t part = 1; part < wanted; ++part) {
    const size_t from = text.size() / wanted * part;
    const size_t start = PastEmptyLine(text, from);
    if (start < text.size() && start > starts.back()) starts.push_back(start);
  }
  return starts;
}

// Lines that read as header lines in a part are stray lines where cues stood before it. They
// all come before the part's first cue, so the earliest of the two.
void HeaderLinesUnreadable(Findings& findings) {
  Tally& header = findings.tallies[static_cast<size_t>(FindingKind::headerLine)];
  Tally& unreadable = findings.tallies[static_cast<size_t>(FindingKind::unreadableLine)];
  if (header.count == 0) return;
  const uint64_t count = header.count + unreadable.count;
  unreadable = header;
  unreadable.count = count;
  header = {};
}

// The parts [first, last) read each on a core of its own, their cues in the room their time
// lines make in `list.cues`, then put together as one reading of the whole file gives them;
// `linesBefore` counts the lines of the parts before.
void ReadPartGroup(std::string_view text, const std::vector<size_t>& starts, size_t first,
                   size_t last, CueList& list, uint64_t& linesBefore) {
  const size_t partCount = last - first;
  const auto partText = [&](size_t part) {
    const size_t end = part + 1 < starts.size() ? starts[part + 1] : text.size();
    return text.substr(starts[part], end - starts[part]);
  };
  std::vector<size_t> room(partCount + 1, list.cues.size());
  InShares(partCount, 1, [&](size_t from, size_t to) {
    for (size_t part = from; part < to; ++part)
      room[part + 1] = TimeLineCount(partText(first + part));
  });
  std::partial_sum(room.begin(), room.end(), room.begin());
  list.cues.resize(room.back());
  std::vector<PartRead> reads(partCount);
  InShares(partCount, 1, [&](size_t from, size_t to) {
    for (size_t part = from; part < to; ++part) {
      CueRoom cues(std::span(list.cues).subspan(room[part], room[part + 1] - room[part]));
      ReadLines(partText(first + part), cues, reads[part]);
    }
  });
  size_t filled = room[0];
  for (size_t part = 0; part < partCount; ++part) {
    PartRead& read = reads[part];
    if (list.drainedCues + filled > 0) HeaderLinesUnreadable(read.findings);
    for (size_t i = room[part]; i < room[part] + read.cues; ++i) {
      Cue cue = list.cues[i];
      cue.textOffset += starts[first + part];
      list.cues[filled++] = cue;
    }
    for (Tally& tally : read.findings.tallies)
      if (tally.count > 0) tally.firstLine += linesBefore;
    list.findings.Append(read.findings);
    list.lineEnds.lineFeeds += read.ends.lineFeeds;
    list.lineEnds.carriageReturnLineFeeds += read.ends.carriageReturnLineFeeds;
    list.lineEnds.carriageReturns += read.ends.carriageReturns;
    list.lineEnds.finalNewline = read.ends.finalNewline;
    linesBefore += read.lines;
  }
  list.cues.resize(filled);
}

// The parts read a core's worth at a time where the cues are handed on in batches, else all at
// once.
void ReadInParts(std::string_view text, const std::vector<size_t>& starts, CueList& list) {
  const size_t group = list.drain != nullptr ? SpareCores() + 1 : starts.size();
  uint64_t linesBefore = 0;
  for (size_t first = 0; first < starts.size(); first += group) {
    ReadPartGroup(text, starts, first, std::min(first + group, starts.size()), list, linesBefore);
    list.Drain();
  }
}

}  // namespace

CueList ReadSubRip(std::string_view text, size_t expected, const CueDrain* drain) {
  CueList list = ListToRead(SubtitleFormat::subRip, text, drain);
  const std::vector<size_t> starts = PartStarts(text, drain != nullptr);
  if (starts.size() > 1) {
    ReadInParts(text, starts, list);
    return list;
  }
  list.Reserve(expected);
  PartRead read;
  KeptCues kept{list};
  ReadLines(text, kept, read);
  list.findings = read.findings;
  list.lineEnds = read.ends;
  return list;
}
