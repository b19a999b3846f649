/*
 * Converts subtitle bytes to frame-numbered entries and records in a report what was dropped or
 * changed. ConvertSubtitles decodes the bytes, detects the format and parses the cues into
 * conversion.entries; the helpers then edit those cues in place: times become frames, unusable
 * cues go, reversed times are swapped and the rest are sorted by start. Changes and parsed.drops
 * collect the counts on the way, so the report is composed after the editing. WriteEntries later
 * turns the finished entries into text blocks for a callback, and WrittenText gathers those blocks
 * in one string.
 */
#include "prep/conversion.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "prep/cue_parsing.h"
#include "prep/cue_text.h"
#include "prep/source_text.h"
#include "prep/wording.h"
#include "subtitles/subtitle_table.h"

namespace {

// A count of entries changed in one way, with the line of the first.
struct Changed {
  int count = 0;
  int firstLine = 0;
  void Add(int line) {
    // The test sees the count from before this call, so the first Add stores its line and later
    // ones leave it alone.
    if (count++ == 0) firstLine = line;
  }
};

struct Changes {
  Changed swapped, sorted, longText;
};

std::string AtLine(int count, int line) {
  return (count == 1 ? ", at line " : ", the first at line ") + std::to_string(line);
}

// Singular and plural for each kind of drop. The rows must stand in the order of Dropped's values,
// since ReportDrops uses one index for this table and for the counts; a row left out would leave
// null pointers at the end.
constexpr const char* droppedNames[droppedKinds][2] = {
    {"byte-order mark", "byte-order marks"},
    {"blank line", "blank lines"},
    {"header line", "header lines"},
    {"line of NOTE, STYLE and REGION blocks", "lines of NOTE, STYLE and REGION blocks"},
    {"cue number or identifier", "cue numbers or identifiers"},
    {"{1}{1} frame-rate header", "{1}{1} frame-rate headers"},
    {"entry without text", "entries without text"},
    {"line that cannot be read as an entry", "lines that cannot be read as an entry"},
};

void ReportDrops(const ParsedCues& parsed, std::vector<std::string>& report) {
  for (size_t kind = 0; kind < droppedKinds; ++kind) {
    const DropCount& drop = parsed.drops.kinds[kind];
    if (drop.count == 0) continue;
    std::string line =
        "dropped " + Counted(drop.count, droppedNames[kind][0], droppedNames[kind][1]);
    if (kind == static_cast<size_t>(Dropped::rateHeader))
      line += " (" + parsed.headerRate + " fps)";
    report.push_back(line + AtLine(drop.count, drop.firstLine));
  }
}

// Adds nothing for a count of zero, so callers pass their tallies without testing them.
void ReportChange(const Changed& changed, std::string_view what, std::vector<std::string>& report) {
  if (changed.count > 0)
    report.push_back(std::string(what) + ": " + Counted(changed.count, "entry", "entries") +
                     AtLine(changed.count, changed.firstLine));
}

// Frames for a cue's times; MicroDVD frames stand as they are.
// The frame nearest to `milliseconds` at `frameRate`, halves away from zero.
int64_t FrameAt(int64_t milliseconds, int32_t frameRate) {
  // Half a frame is added to the magnitude and the sign put back last, because integer division
  // cuts toward zero. At 25 fps 62500 ms scale to 1562500 and give frame 1563; -20 ms scale to
  // -500 and give -1.
  const int64_t scaled = milliseconds * frameRate;
  const int64_t frame = (std::llabs(scaled) + 500) / 1000;
  return scaled < 0 ? -frame : frame;
}

// A cue's times as frames (MicroDVD frames stand as they are); false when they do not fit.
bool TimesToFrames(Cue& cue, SubtitleFormat format, int32_t frameRate) {
  if (format != SubtitleFormat::microDvd) {
    cue.start = FrameAt(cue.start, frameRate);
    cue.end = FrameAt(cue.end, frameRate);
  }
  // WriteFrames counts on this range: it leaves 11 characters for each frame, the length of
  // "-2147483648".
  constexpr int64_t lowest = std::numeric_limits<int32_t>::min();
  constexpr int64_t highest = std::numeric_limits<int32_t>::max();
  return cue.start >= lowest && cue.start <= highest && cue.end >= lowest && cue.end <= highest;
}

// Whether the cue becomes an entry, its times turned into frames, start and end in order.
bool MakeEntry(Cue& cue, ParsedCues& parsed, int32_t frameRate, Changes& changes) {
  // The times are tested before the text, so a cue that fails both ways is counted once, as an
  // unreadable line.
  if (!TimesToFrames(cue, parsed.format, frameRate)) {
    parsed.drops.Add(Dropped::unreadableLine, cue.lineNumber);
    return false;
  }
  if (cue.textSize == 0) {
    parsed.drops.Add(Dropped::emptyEntry, cue.lineNumber);
    return false;
  }
  // Compared as frames, after rounding: 5000 to 4000 ms at 25 fps is 125 to 100 and becomes 100 to
  // 125, while times reversed within one frame come out equal and are not counted.
  if (cue.start > cue.end) {
    std::swap(cue.start, cue.end);
    changes.swapped.Add(cue.lineNumber);
  }
  // Only counted for the report; the entry keeps its whole text and is written with it.
  if (cue.textSize > subtitleTextCapacity) changes.longText.Add(cue.lineNumber);
  return true;
}

// The cues that become entries, in place.
void KeepEntries(ParsedCues& parsed, int32_t frameRate, Changes& changes) {
  std::vector<Cue>& cues = parsed.cues;
  size_t kept = 0;
  for (size_t i = 0; i < cues.size(); ++i) {
    if (!MakeEntry(cues[i], parsed, frameRate, changes)) continue;
    // `kept` never passes `i`, so no cue is overwritten before it has been looked at. The texts
    // stay where they are, as a cue carries only its position in them.
    cues[kept] = cues[i];
    ++kept;
  }
  cues.resize(kept);
}

void SortByStart(std::vector<Cue>& entries, Changes& changes) {
  // Counted while the entries are still in file order: each one that starts before its direct
  // predecessor. Starts of 10, 50, 20, 30 count once, for the 20, though the 30 moves too.
  for (size_t i = 1; i < entries.size(); ++i) {
    if (entries[i].start < entries[i - 1].start) changes.sorted.Add(entries[i].lineNumber);
  }
  if (changes.sorted.count == 0) return;
  // A stable sort keeps entries with equal starts in the order of the file.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Cue& a, const Cue& b) { return a.start < b.start; });
}

// "{start}{end}": the frames fit in 32 bits, so 11 characters each at most.
constexpr size_t framesLength = 2 * 11 + 4;

// Writes "{start}{end}" at `at`, returning its end.
char* WriteFrames(const Cue& entry, char* at) {
  *at++ = '{';
  // to_chars writes no terminating zero; the pointer it returns is where the brace goes next.
  at = std::to_chars(at, at + 11, entry.start).ptr;
  *at++ = '}';
  *at++ = '{';
  at = std::to_chars(at, at + 11, entry.end).ptr;
  *at++ = '}';
  return at;
}

void ReportRate(const ParsedCues& parsed, const ConversionOptions& options,
                Conversion& conversion) {
  if (parsed.format != SubtitleFormat::microDvd) {
    conversion.report.push_back("frames from the times at " + std::to_string(options.frameRate) +
                                " fps" +
                                (options.frameRateGiven ? "" : " (the default; --fps to change)"));
    return;
  }
  const int32_t headerRate = WholeRate(parsed.headerRate);
  conversion.report.push_back("MicroDVD frames kept as they are");
  // A rate given by the user wins over the header's. WholeRate returns 0 for a missing header or a
  // rate outside 1 to 30, and then the readerRate set by ConvertSubtitles stands. A header of
  // "23.976" makes the reader run at 24.
  if (!options.frameRateGiven && headerRate != 0) {
    conversion.readerRate = headerRate;
    conversion.report.push_back("the header's rate " + parsed.headerRate +
                                " fps: the reader runs at " + std::to_string(headerRate));
  }
}

void ReportSource(const SourceText& source, const ParsedCues& parsed,
                  std::vector<std::string>& report) {
  report.push_back(std::string(FormatName(parsed.format)) + ", " + DescribeEncoding(source) +
                   ", line ends " + DescribeLineEnds(source.ends));
  if (source.reencodedLines > 0) {
    report.push_back("re-encoded " + Counted(source.reencodedLines, "line", "lines") + " from " +
                     source.codePage + " to UTF-8" +
                     AtLine(source.reencodedLines, source.firstReencodedLine));
  }
}

void ReportLimits(const Changes& changes, int entryCount, std::vector<std::string>& report) {
  ReportChange(changes.longText, "longer than 111 bytes, cut by the reader", report);
  // The entries past the limit are still written; this line only tells of them.
  if (entryCount > subtitleSlotCount) {
    report.push_back("only the first " + std::to_string(subtitleSlotCount) + " of " +
                     std::to_string(entryCount) + " entries are read by the reader");
  }
}

}  // namespace

bool ConvertSubtitles(std::string_view bytes, const ConversionOptions& options,
                      Conversion& conversion, std::string& error) {
  SourceText source;
  // Both failures return before `conversion` is touched.
  if (!ReadSourceText(bytes, options.fromCodePage, source, error)) return false;
  const SubtitleFormat format = DetectFormat(source.lines);
  if (format == SubtitleFormat::unknown) {
    error = "not a SubRip, WebVTT or MicroDVD file: no line holds \"… --> …\" or \"{…}{…}\"";
    return false;
  }
  // `parsed` refers to conversion.entries itself, so the steps below edit the result and not a
  // copy.
  ParsedCues& parsed = conversion.entries = ParseCues(source.lines, format);
  if (source.mark != ByteOrderMark::none) parsed.drops.Add(Dropped::byteOrderMark, 1);
  conversion.readerRate = options.frameRate;
  Changes changes;
  // This has to come before the sort, which compares the frames and the swapped starts, and before
  // ReportDrops, since it adds drops of its own.
  KeepEntries(parsed, options.frameRate, changes);
  SortByStart(parsed.cues, changes);
  conversion.entryCount = static_cast<int>(parsed.cues.size());
  ReportSource(source, parsed, conversion.report);
  ReportDrops(parsed, conversion.report);
  ReportChange(changes.swapped, "start after end, swapped", conversion.report);
  ReportChange(changes.sorted, "out of order, sorted by start", conversion.report);
  ReportRate(parsed, options, conversion);
  ReportLimits(changes, conversion.entryCount, conversion.report);
  return true;
}

bool WriteEntries(const Conversion& conversion,
                  const std::function<bool(std::string_view)>& write) {
  constexpr size_t blockSize = size_t{1} << 20;
  const ParsedCues& entries = conversion.entries;
  std::string block;
  // Room for one more entry past the block size, because the size is tested only after an entry is
  // added. A text above the capacity just makes the string grow.
  block.reserve(blockSize + framesLength + subtitleTextCapacity);
  for (const Cue& entry : entries.cues) {
    char frames[framesLength];
    block.append(frames, WriteFrames(entry, frames));
    (block += entries.TextOf(entry)) += '\n';
    if (block.size() < blockSize) continue;
    if (!write(block)) return false;
    block.clear();
  }
  // Hands over what is left below the block size. This call is made even when nothing is left, so
  // `write` must accept an empty block.
  return write(block);
}

std::string WrittenText(const Conversion& conversion) {
  std::string text;
  WriteEntries(conversion, [&text](std::string_view block) {
    text += block;
    return true;
  });
  return text;
}
