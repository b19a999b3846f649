#include "prep/check/file_check.h"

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
#include "prep/check/check_findings.h"
#include "prep/check/line_faults.h"
#include "prep/common/name_advice.h"
#include "prep/common/source_lines.h"
#include "prep/decode/text_decoding.h"
#include "prep/parse/cue_readers.h"
#include "prep/parse/cue_text.h"
#include "prep/read/input_file.h"
#include "presentation/display_lines.h"
#include "presentation/reader_layout.h"
#include "subtitles/line_reader.h"
#include "subtitles/subtitle_loader.h"

namespace {

FindingValue Number(int64_t value) {
  return FindingValue::Number(value);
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

// Where the checks of a line put what they find: the findings, at the line being read.
struct Finder {
  CheckFindings& found;
  uint64_t lineNumber = 0;

  void Find(FindingKind kind, int column, FindingValues values) {
    found.push_back({kind, std::move(values), lineNumber, column});
  }
};

// The entries read: how many, and the frames they span.
struct EntrySpan {
  uint64_t entries = 0;
  int32_t firstFrame = 0, lastFrame = 0;

  void Add(const SubtitleEntry& entry) {
    firstFrame = entries == 0 ? entry.startFrame : std::min(firstFrame, entry.startFrame);
    lastFrame = entries == 0 ? entry.endFrame : std::max(lastFrame, entry.endFrame);
    ++entries;
  }
};

// How far a frame's time is off when frames made at `made` run at the reader's `frameRate`:
// frame f is due at f / made but shown at f / frameRate.
FindingValue Offset(int64_t frame, Rate made, int32_t frameRate) {
  // Hundredths of a second: f × (1 / frameRate − seconds / frames).
  return FindingValue::Offset(
      Scaled(frame, 100 * (made.frames - frameRate * made.seconds), made.frames * frameRate));
}

// A {1}{1} frame-rate header, which only the first entry can be.
struct RateHeaderCheck {
  std::optional<Rate> headerRate{};

  void Check(const SubtitleEntry& entry, Finder& finder) {
    Rate rate;
    if (!IsRateHeader(entry.startFrame, entry.endFrame, EntryText(entry), rate)) return;
    headerRate = rate;
    const int32_t nearest = NearestReaderRate(rate);
    if (rate == Rate{nearest, 1})
      return finder.Find(FindingKind::rateHeaderShown, 1,
                         {FindingValue::OfRate(rate), Number(entry.startFrame), Number(nearest)});
    const int64_t anHour = Scaled(3600, rate.frames, rate.seconds);
    finder.Find(FindingKind::rateHeaderInexact, 1,
                {FindingValue::OfRate(rate), Number(entry.startFrame), Number(nearest),
                 Offset(anHour, rate, nearest)});
  }
};

void CheckStyle(std::string_view text, int textColumn, Finder& finder) {
  const StyleMark mark = FindStyleMark(text);
  if (mark.position == std::string_view::npos) return;
  finder.Find(FindingKind::styleMark, textColumn + static_cast<int>(mark.position),
              {std::string(text.substr(mark.position, mark.length))});
}

// What the reader cuts of an entry's text and of its display lines, and the lines wider than
// the window where the subtitle face is there to measure them.
struct TextCheck {
  bool measure;

  void CheckDisplayLine(std::string_view which, std::string_view line, int column,
                        Finder& finder) const {
    if (line.size() > subtitleLineCapacity)
      finder.Find(FindingKind::cutLine, column + static_cast<int>(subtitleLineCapacity),
                  {std::string(which), Number(static_cast<int64_t>(line.size())),
                   Number(subtitleLineCapacity)});
    if (!measure) return;
    const int width = MeasuredWidth(line.substr(0, subtitleLineCapacity));
    if (width > readerWidth)
      finder.Find(FindingKind::wideLine, column,
                  {std::string(which), Number(width), Number(readerWidth)});
  }

  void Check(std::string_view line, const SubtitleEntry& entry, int textColumn,
             Finder& finder) const {
    const std::string_view fullText = line.substr(textColumn - 1);
    if (fullText.size() > subtitleTextCapacity)
      finder.Find(FindingKind::cutText, textColumn + static_cast<int>(subtitleTextCapacity),
                  {Number(static_cast<int64_t>(fullText.size())), Number(subtitleTextCapacity)});
    const std::string_view text = EntryText(entry);
    CheckStyle(text, textColumn, finder);
    const DisplayLines lines = SplitDisplayLines(text);
    CheckDisplayLine("one", lines.one, textColumn, finder);
    if (!lines.two.empty())
      CheckDisplayLine("two", lines.two, textColumn + static_cast<int>(lines.one.size()) + 1,
                       finder);
  }
};

// The reader shows one entry at a time, in table order: an entry that starts while an earlier
// one is still on screen waits for it, and flashes for a single pass when its own end has
// passed by then.
struct OrderCheck {
  std::optional<ScreenHolder> holder{};

  void Check(const SubtitleEntry& entry, Finder& finder) {
    if (holder && entry.startFrame < holder->end) {
      const bool flashes = entry.endFrame <= holder->end;
      const bool early = entry.startFrame < holder->start;
      const FindingKind kind =
          early ? (flashes ? FindingKind::earlyAndFlashes : FindingKind::earlyLate)
                : (flashes ? FindingKind::waitsAndFlashes : FindingKind::waitsLate);
      finder.Find(kind, 2,
                  {Number(entry.startFrame), Number(static_cast<int64_t>(holder->line)),
                   Number(holder->start), Number(holder->end)});
      if (flashes) return;
    }
    holder = ScreenHolder{entry.startFrame, entry.endFrame, finder.lineNumber};
  }
};

// The lines that are not UTF-8: how many, and the first of them.
struct EncodingCheck {
  uint64_t foreignLines = 0;
  std::optional<Placed> firstForeign{};

  // `shown` is what the reader would draw of the line: its text, when it is an entry.
  void Check(std::string_view line, std::string_view shown, uint64_t lineNumber) {
    const size_t valid = ValidUtf8Length(line);
    if (valid == line.size()) return;
    if (foreignLines++ > 0) return;
    firstForeign = Placed{lineNumber, static_cast<int>(valid) + 1, std::string(shown)};
  }
};

// The reader's lines, each examined as the reader reads it by each check in turn: findings for
// the line at once, and what the whole file adds up to for the findings at the end.
struct LineWalk {
  Finder finder;
  int32_t frameRate;
  bool quietRefusals;  // one sentence says why the whole file is refused
  TextCheck text;
  uint64_t refusals = 0;
  uint64_t neverRead = 0;
  EntrySpan span{};
  RateHeaderCheck rateHeader{};
  OrderCheck order{};
  EncodingCheck encoding{};

  void Line(std::string_view line) {
    const uint64_t lineNumber = ++finder.lineNumber;
    if (lineNumber > subtitleSlotCount) return void(++neverRead);
    SubtitleEntry entry{};
    const LineCheck check = ExamineLine(line, entry);
    const bool accepted = check.fault == LineFault::none;
    encoding.Check(line, accepted ? EntryText(entry) : line, lineNumber);
    if (!accepted) {
      ++refusals;
      if (!quietRefusals) finder.found.push_back(LineFaultFinding(line, lineNumber, check));
      return;
    }
    span.Add(entry);
    if (span.entries == 1) rateHeader.Check(entry, finder);
    text.Check(line, entry, check.column, finder);
    order.Check(entry, finder);
  }

  void ReadLines() {
    StartLineReader();
    ShortString line;
    while (ReadLine(line)) Line(AsView(line));
    FileClose();
  }
};

// `looksLike`: the encoding that convert decides for the whole file, empty when it decides none.
void FindForeignBytes(const EncodingCheck& encoding, std::string_view looksLike,
                      CheckFindings& found) {
  if (!encoding.firstForeign) return;
  const Placed& first = *encoding.firstForeign;
  char32_t characters[shortStringCapacity];
  const size_t count = DecodeForDrawing(first.text, characters, shortStringCapacity);
  std::string drawn;
  for (size_t i = 0; i < count; ++i) AppendUtf8(drawn, characters[i]);
  const std::string_view locale = LocaleName();
  found.push_back(
      {.kind = looksLike.empty() ? FindingKind::foreignBytesUnguessed : FindingKind::foreignBytes,
       .values = {std::string(looksLike), locale.empty() ? "none" : std::string(locale),
                  std::string(DrawingCodePage()), drawn},
       .line = first.line,
       .column = first.column,
       .count = encoding.foreignLines});
}

void FindDrift(const LineWalk& walk, CheckFindings& found) {
  const std::optional<Rate>& header = walk.rateHeader.headerRate;
  if (!header || *header == Rate{walk.frameRate, 1}) return;
  const Rate made = *header;
  const int32_t lastFrame = walk.span.lastFrame;
  const int64_t anHour = Scaled(3600, made.frames, made.seconds);
  found.push_back(
      {FindingKind::drift,
       {FindingValue::OfRate(made), Number(walk.frameRate), Offset(anHour, made, walk.frameRate),
        Number(lastFrame), Offset(lastFrame, made, walk.frameRate)}});
}

void FindNeverRead(const LineWalk& walk, CheckFindings& found) {
  if (walk.neverRead == 0) return;
  found.push_back({.kind = FindingKind::neverRead,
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
void FindSummary(const EntrySpan& span, int32_t frameRate, bool refused, bool convertible,
                 CheckFindings& found) {
  const bool empty = span.entries == 0;
  FindingKind kind = empty ? FindingKind::summaryOpensEmpty : FindingKind::summaryOpens;
  if (refused && convertible)
    kind = empty ? FindingKind::summaryRefusedEmpty : FindingKind::summaryRefused;
  else if (refused)
    kind = empty ? FindingKind::summaryUnconvertibleEmpty : FindingKind::summaryUnconvertible;
  CheckFinding summary{kind};
  if (!empty)
    summary.values = {Number(span.firstFrame), Number(span.lastFrame),
                      RunningTime(span.lastFrame, frameRate), Number(frameRate)};
  summary.count = span.entries;
  found.push_back(summary);
}

void FindRateFault(std::optional<std::string_view> rate, int32_t frameRate, CheckFindings& found) {
  if (!rate || std::to_string(frameRate) == *rate) return;
  if (!ReaderFrameRate(*rate))
    found.push_back({FindingKind::unusableRate,
                     {std::string(*rate), Number(lowestFrameRate), Number(highestFrameRate),
                      Number(defaultFrameRate)}});
}

// What the whole file is, beyond its lines, read and decoded once: another format or no text at
// all (said once, in place of a refusal per line), where a Ctrl-Z ends what the reader reads,
// the NUL bytes convert drops, whether convert reads it at all and the encoding it decides for
// it.
struct WholeFile {
  std::optional<CheckFinding> instead;
  std::optional<CheckFinding> ignored;
  std::optional<CheckFinding> nuls;
  bool convertible = false;
  std::string_view encoding;
};

// A finding of `kind` at the first of the NUL bytes.
CheckFinding AtFirstNul(FindingKind kind, const NulBytes& nuls) {
  return {.kind = kind,
          .values = {FindingValue::Number(static_cast<int64_t>(nuls.firstOffset))},
          .line = nuls.firstLine,
          .column = static_cast<int>(std::min<uint64_t>(nuls.firstColumn, INT_MAX)),
          .count = nuls.count};
}

// A file that is not text, with the first of its NUL bytes, if any.
CheckFinding NotText(const NulBytes& nuls) {
  return nuls.count == 0 ? CheckFinding{FindingKind::notText}
                         : AtFirstNul(FindingKind::notTextNul, nuls);
}

WholeFile LookAtWholeFile(std::string_view name) {
  WholeFile whole;
  InputBytes bytes;
  FindingKind reason{};
  if (!ReadInput(name, bytes, reason)) return whole;
  LineCursor lines(bytes.View());
  for (std::string_view line; lines.Next(line);) {
    if (!whole.ignored && line.starts_with('\x1A'))
      whole.ignored = CheckFinding{.kind = FindingKind::ctrlZ, .line = lines.Number(), .column = 1};
    if (whole.ignored) ++whole.ignored->count;
  }
  DecodedText decoded;
  DecodeFailure failure;
  if (!DecodeText(bytes.View(), "", decoded, failure)) {
    if (failure.kind == DecodeFailureKind::notText) whole.instead = NotText(failure.nuls);
    return whole;
  }
  whole.encoding = EncodingName(decoded.decision.encoding);
  const NulBytes& nuls = decoded.decision.droppedNuls;
  const SubtitleFormat format = DecideFormat(decoded.text).format;
  whole.convertible = format != SubtitleFormat::none;
  if (!whole.convertible && nuls.count > 0) whole.instead = NotText(nuls);
  if (whole.convertible && nuls.count > 0) whole.nuls = AtFirstNul(FindingKind::nulBytes, nuls);
  if (format == SubtitleFormat::subRip || format == SubtitleFormat::webVtt)
    whole.instead = CheckFinding{FindingKind::otherFormat, {std::string(FormatName(format))}};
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
  const WholeFile whole = LookAtWholeFile(request.name);
  const std::string nameFailure = NameTestFailure(request.name);
  if (!nameFailure.empty()) found.push_back({FindingKind::badName, {nameFailure}});
  FindRateFault(request.rate, frameRate, found);
  if (!FileOpen(request.name))
    return found.push_back({FindingKind::cannotOpen, {Phrase({UnopenedReason(request.name)})}});
  LineWalk walk{{found}, frameRate, whole.instead.has_value(), {request.measureWidths}};
  bool& measure = walk.text.measure;
  if (measure && !OpenMeasureFont(subtitleFont, subtitleSize)) {
    measure = false;
    found.push_back(
        {FindingKind::noFace, {std::string(readerFaceNames[FontOf(subtitleFont).slot])}});
  }
  walk.ReadLines();
  // What a refused file of another format is comes first: its name is the least of what is wrong.
  if (walk.refusals > 0 && whole.instead) {
    const bool otherFormat = whole.instead->kind == FindingKind::otherFormat;
    found.insert(otherFormat ? found.begin() : found.end(), *whole.instead);
  }
  if (whole.ignored) found.push_back(*whole.ignored);
  if (whole.nuls) found.push_back(*whole.nuls);
  if (measure) CloseMeasureFont();
  FindForeignBytes(walk.encoding, whole.encoding, found);
  FindDrift(walk, found);
  FindNeverRead(walk, found);
  FindSummary(walk.span, frameRate, AnyRefused(found), whole.convertible, found);
}

}  // namespace

int RunCheck(const CheckRequest& request, std::ostream& out) {
  CheckFindings found;
  FindAll(request, found);
  RenderFindings(request.name, found, out);
  return AnyRefused(found) ? checkRefused : checkOpens;
}
