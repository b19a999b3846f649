#include "prep/file_check.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/common/faces.h"
#include "platform/common/font_choice.h"
#include "platform/common/utf8.h"
#include "platform/drawn_text.h"
#include "platform/files.h"
#include "prep/check_findings.h"
#include "prep/cue_readers.h"
#include "prep/cue_text.h"
#include "prep/input_file.h"
#include "prep/line_faults.h"
#include "prep/name_advice.h"
#include "prep/source_lines.h"
#include "prep/text_decoding.h"
#include "presentation/display_lines.h"
#include "presentation/reader_layout.h"
#include "subtitles/line_reader.h"
#include "subtitles/number_syntax.h"
#include "subtitles/subtitle_loader.h"

namespace {

std::string Number(int64_t value) {
  return std::to_string(value);
}

// The entry that holds the screen: the reader shows the next entry only once it is retired.
struct ScreenHolder {
  int32_t start, end;
  uint64_t line;
};

// The first line that is not UTF-8: where, and the text the reader would draw of it.
struct Placed {
  uint64_t line;
  int column;
  std::string text;
};

// The reader's lines, each examined as the reader reads it, and what they show: findings for the
// line at once, and what the whole file adds up to for the findings at the end.
struct LineWalk {
  CheckFindings& found;
  int32_t frameRate;
  bool measure;
  bool quietRefusals;  // one sentence says why the whole file is refused
  uint64_t lineNumber = 0;
  uint64_t refusals = 0;
  uint64_t entries = 0;
  int32_t firstFrame = 0, lastFrame = 0;
  std::optional<ScreenHolder> holder{};
  uint64_t neverRead = 0;
  uint64_t foreignLines = 0;
  std::optional<Placed> firstForeign{};
  std::optional<Rate> headerRate{};

  void Find(CheckKind kind, int column, std::vector<std::string> values) {
    found.push_back({kind, std::move(values), lineNumber, column});
  }

  void CheckRateHeader(const SubtitleEntry& entry) {
    Rate rate;
    if (entries != 1 || !IsRateHeader(entry.startFrame, entry.endFrame, EntryText(entry), rate))
      return;
    headerRate = rate;
    Find(CheckKind::rateHeader, 1,
         {RateName(rate), Number(entry.startFrame), Number(ReaderRateFor(rate))});
  }

  void CheckStyle(std::string_view text, int textColumn) {
    const StyleMark mark = FindStyleMark(text);
    if (mark.position == std::string_view::npos) return;
    Find(CheckKind::styleMark, textColumn + static_cast<int>(mark.position),
         {std::string(text.substr(mark.position, mark.length))});
  }

  void CheckDisplayLine(std::string_view which, std::string_view line, int column) {
    if (line.size() > subtitleLineCapacity)
      Find(CheckKind::cutLine, column + static_cast<int>(subtitleLineCapacity),
           {std::string(which), Number(line.size()), Number(subtitleLineCapacity)});
    if (!measure) return;
    const int width = MeasuredWidth(line.substr(0, subtitleLineCapacity));
    if (width > readerWidth)
      Find(CheckKind::wideLine, column, {std::string(which), Number(width), Number(readerWidth)});
  }

  void CheckText(std::string_view line, const SubtitleEntry& entry, int textColumn) {
    const std::string_view fullText = line.substr(textColumn - 1);
    if (fullText.size() > subtitleTextCapacity)
      Find(CheckKind::cutText, textColumn + static_cast<int>(subtitleTextCapacity),
           {Number(fullText.size()), Number(subtitleTextCapacity)});
    const std::string_view text = EntryText(entry);
    CheckStyle(text, textColumn);
    const DisplayLines lines = SplitDisplayLines(text);
    CheckDisplayLine("one", lines.one, textColumn);
    if (!lines.two.empty())
      CheckDisplayLine("two", lines.two, textColumn + static_cast<int>(lines.one.size()) + 1);
  }

  // The reader shows one entry at a time, in table order: an entry that starts while an earlier
  // one is still on screen waits for it, and flashes for a single pass when its own end has
  // passed by then.
  void CheckOrder(const SubtitleEntry& entry) {
    if (holder && entry.startFrame < holder->end) {
      const bool flashes = entry.endFrame <= holder->end;
      const bool early = entry.startFrame < holder->start;
      const CheckKind kind = early ? (flashes ? CheckKind::earlyAndFlashes : CheckKind::earlyLate)
                                   : (flashes ? CheckKind::waitsAndFlashes : CheckKind::waitsLate);
      Find(kind, 2,
           {Number(entry.startFrame), Number(holder->line), Number(holder->start),
            Number(holder->end)});
      if (flashes) return;
    }
    holder = ScreenHolder{entry.startFrame, entry.endFrame, lineNumber};
  }

  // `shown` is what the reader would draw of the line: its text, when it is an entry.
  void CheckEncoding(std::string_view line, std::string_view shown) {
    const size_t valid = ValidUtf8Length(line);
    if (valid == line.size()) return;
    if (foreignLines++ > 0) return;
    firstForeign = Placed{lineNumber, static_cast<int>(valid) + 1, std::string(shown)};
  }

  void CheckEntry(std::string_view line, const SubtitleEntry& entry, int textColumn) {
    if (entries++ == 0) firstFrame = entry.startFrame;
    firstFrame = std::min(firstFrame, entry.startFrame);
    lastFrame = entries == 1 ? entry.endFrame : std::max(lastFrame, entry.endFrame);
    CheckRateHeader(entry);
    CheckText(line, entry, textColumn);
    CheckOrder(entry);
  }

  void Line(std::string_view line) {
    ++lineNumber;
    if (lineNumber > subtitleSlotCount) return void(++neverRead);
    SubtitleEntry entry{};
    const LineCheck check = ExamineLine(line, entry);
    const bool accepted = check.fault == LineFault::none;
    CheckEncoding(line, accepted ? EntryText(entry) : line);
    if (accepted) return CheckEntry(line, entry, check.column);
    ++refusals;
    if (!quietRefusals) found.push_back(LineFaultFinding(line, lineNumber, check));
  }

  void ReadLines() {
    StartLineReader();
    ShortString line;
    while (ReadLine(line)) Line(AsView(line));
    FileClose();
  }
};

// The encoding that convert decides for the whole file, the same decision.
std::string WholeFileEncoding(std::string_view name) {
  InputBytes bytes;
  std::string reason;
  DecodedText decoded;
  DecodeFailure failure;
  if (!ReadInput(name, bytes, reason) || !DecodeText(bytes.View(), "", decoded, failure)) return {};
  return std::string(EncodingName(decoded.decision.encoding));
}

void FindForeignBytes(const LineWalk& walk, std::string_view name, CheckFindings& found) {
  if (!walk.firstForeign) return;
  char32_t characters[shortStringCapacity];
  const size_t count = DecodeForDrawing(walk.firstForeign->text, characters, shortStringCapacity);
  std::string drawn;
  for (size_t i = 0; i < count; ++i) AppendUtf8(drawn, characters[i]);
  const std::string looksLike = WholeFileEncoding(name);
  const std::string_view locale = LocaleName();
  found.push_back(
      {.kind = looksLike.empty() ? CheckKind::foreignBytesUnguessed : CheckKind::foreignBytes,
       .values = {looksLike, locale.empty() ? "none" : std::string(locale),
                  std::string(DrawingCodePage()), drawn},
       .line = walk.firstForeign->line,
       .column = walk.firstForeign->column,
       .count = walk.foreignLines});
}

// How far a frame's time is off when frames made at `made` run at the reader's `frameRate`:
// frame f is due at f / made but shown at f / frameRate.
std::string Offset(int64_t frame, Rate made, int32_t frameRate) {
  // Hundredths of a second: f × (1 / frameRate − seconds / frames).
  const int64_t hundredths =
      Scaled(frame, 100 * (made.frames - frameRate * made.seconds), made.frames * frameRate);
  const int64_t magnitude = hundredths < 0 ? -hundredths : hundredths;
  char amount[48];
  std::snprintf(amount, sizeof amount, "%lld.%02lld s %s", static_cast<long long>(magnitude / 100),
                static_cast<long long>(magnitude % 100), hundredths < 0 ? "early" : "late");
  return magnitude == 0 ? "on time" : amount;
}

void FindDrift(const LineWalk& walk, CheckFindings& found) {
  if (!walk.headerRate || *walk.headerRate == Rate{walk.frameRate, 1}) return;
  const Rate made = *walk.headerRate;
  const int64_t anHour = Scaled(3600, made.frames, made.seconds);
  found.push_back({CheckKind::drift,
                   {RateName(made), Number(walk.frameRate), Offset(anHour, made, walk.frameRate),
                    Number(walk.lastFrame), Offset(walk.lastFrame, made, walk.frameRate)}});
}

void FindNeverRead(const LineWalk& walk, CheckFindings& found) {
  if (walk.neverRead == 0) return;
  found.push_back({.kind = CheckKind::neverRead,
                   .values = {Number(subtitleSlotCount + 1), Number(subtitleSlotCount)},
                   .count = walk.neverRead});
}

std::string RunningTime(int32_t lastFrame, int32_t frameRate) {
  const int64_t seconds = std::max<int64_t>(0, lastFrame) / frameRate;
  char text[48];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return text;
}

// The closing line; a refusal says that convert writes a file the reader opens only where convert
// reads the file.
void FindSummary(const LineWalk& walk, bool refused, bool convertible, CheckFindings& found) {
  const bool empty = walk.entries == 0;
  CheckKind kind = empty ? CheckKind::summaryOpensEmpty : CheckKind::summaryOpens;
  if (refused && convertible)
    kind = empty ? CheckKind::summaryRefusedEmpty : CheckKind::summaryRefused;
  else if (refused)
    kind = empty ? CheckKind::summaryUnconvertibleEmpty : CheckKind::summaryUnconvertible;
  CheckFinding summary{kind};
  if (!empty)
    summary.values = {Number(walk.firstFrame), Number(walk.lastFrame),
                      RunningTime(walk.lastFrame, walk.frameRate), Number(walk.frameRate)};
  summary.count = walk.entries;
  found.push_back(summary);
}

void FindRateFault(std::optional<std::string_view> rate, int32_t frameRate, CheckFindings& found) {
  if (!rate || Number(frameRate) == *rate) return;
  int32_t value = 0;
  if (!ParseNumber(*rate, value) || value < lowestFrameRate || value > highestFrameRate)
    found.push_back({CheckKind::unusableRate,
                     {std::string(*rate), Number(lowestFrameRate), Number(highestFrameRate),
                      Number(defaultFrameRate)}});
}

// What the whole file is, beyond its lines: another format or no text at all (said once, in
// place of a refusal per line), where a Ctrl-Z ends what the reader reads, the NUL bytes convert
// drops, and whether convert reads it at all.
struct WholeFile {
  std::optional<CheckFinding> instead;
  std::optional<CheckFinding> ignored;
  std::optional<CheckFinding> nuls;
  bool convertible = false;
};

// A finding of `kind` at the first of the NUL bytes.
CheckFinding AtFirstNul(CheckKind kind, const NulBytes& nuls) {
  return {.kind = kind,
          .values = {std::to_string(nuls.firstOffset)},
          .line = nuls.firstLine,
          .column = static_cast<int>(std::min<uint64_t>(nuls.firstColumn, INT_MAX)),
          .count = nuls.count};
}

// A file that is not text, with the first of its NUL bytes, if any.
CheckFinding NotText(const NulBytes& nuls) {
  return nuls.count == 0 ? CheckFinding{CheckKind::notText}
                         : AtFirstNul(CheckKind::notTextNul, nuls);
}

WholeFile LookAtWholeFile(std::string_view name) {
  WholeFile whole;
  InputBytes bytes;
  std::string reason;
  if (!ReadInput(name, bytes, reason)) return whole;
  LineCursor lines(bytes.View());
  for (std::string_view line; lines.Next(line);) {
    if (!whole.ignored && line.starts_with('\x1A'))
      whole.ignored = CheckFinding{.kind = CheckKind::ctrlZ, .line = lines.Number(), .column = 1};
    if (whole.ignored) ++whole.ignored->count;
  }
  DecodedText decoded;
  DecodeFailure failure;
  if (!DecodeText(bytes.View(), "", decoded, failure)) {
    if (failure.kind == DecodeFailureKind::notText) whole.instead = NotText(failure.nuls);
    return whole;
  }
  const NulBytes& nuls = decoded.decision.droppedNuls;
  const SubtitleFormat format = DecideFormat(decoded.text).format;
  whole.convertible = format != SubtitleFormat::none;
  if (!whole.convertible && nuls.count > 0) whole.instead = NotText(nuls);
  if (whole.convertible && nuls.count > 0) whole.nuls = AtFirstNul(CheckKind::nulBytes, nuls);
  if (format == SubtitleFormat::subRip || format == SubtitleFormat::webVtt)
    whole.instead = CheckFinding{CheckKind::otherFormat, {std::string(FormatName(format))}};
  return whole;
}

bool AnyRefused(const CheckFindings& found) {
  return std::any_of(found.begin(), found.end(), [](const CheckFinding& finding) {
    return SeverityOf(finding.kind) == Severity::refused;
  });
}

// Everything check finds in the file, in the order it is said.
void FindAll(const CheckRequest& request, CheckFindings& found) {
  const int32_t frameRate = FrameRateOf(request.rate.value_or(""));
  const std::string nameFailure = NameTestFailure(request.name);
  if (!nameFailure.empty()) found.push_back({CheckKind::badName, {nameFailure}});
  FindRateFault(request.rate, frameRate, found);
  const WholeFile whole = LookAtWholeFile(request.name);
  if (!FileOpen(request.name))
    return found.push_back({CheckKind::cannotOpen, {UnopenedReason(request.name)}});
  LineWalk walk{found, frameRate, request.measureWidths, whole.instead.has_value()};
  if (walk.measure && !OpenMeasureFont(subtitleFont, subtitleSize)) {
    walk.measure = false;
    found.push_back({CheckKind::noFace, {std::string(readerFaceNames[FontOf(subtitleFont).slot])}});
  }
  walk.ReadLines();
  if (walk.refusals > 0 && whole.instead) found.push_back(*whole.instead);
  if (whole.ignored) found.push_back(*whole.ignored);
  if (whole.nuls) found.push_back(*whole.nuls);
  if (walk.measure) CloseMeasureFont();
  FindForeignBytes(walk, request.name, found);
  FindDrift(walk, found);
  FindNeverRead(walk, found);
  FindSummary(walk, AnyRefused(found), whole.convertible, found);
}

}  // namespace

int RunCheck(const CheckRequest& request, std::ostream& out) {
  CheckFindings found;
  FindAll(request, found);
  RenderFindings(request.name, found, out);
  return AnyRefused(found) ? checkRefused : checkOpens;
}
