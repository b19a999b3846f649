#include "prep/file_check.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/common/faces.h"
#include "platform/common/font_choice.h"
#include "platform/common/utf8.h"
#include "platform/drawn_text.h"
#include "platform/files.h"
#include "prep/cue_readers.h"
#include "prep/cue_text.h"
#include "prep/findings.h"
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

// Further refusing lines are listed up to this many, and each kind of surprise too.
constexpr int listedRefusals = 20;
constexpr int listedSurprises = 5;

enum class Surprise { rateHeader, styleTag, longText, longLine, wideLine, order, count };
constexpr size_t surpriseKinds = static_cast<size_t>(Surprise::count);

struct Placed {
  uint64_t line;
  int column;
  std::string text;
};

// The entry that holds the screen: the reader shows the next entry only once it is retired.
struct ScreenHolder {
  int32_t start, end;
  uint64_t line;
};

struct FileCheck {
  FileCheck(const CheckRequest& request, std::ostream& out)
      : request(request),
        out(out),
        frameRate(FrameRateOf(request.rate.value_or(""))),
        measure(request.measureWidths) {}

  const CheckRequest& request;
  std::ostream& out;
  int32_t frameRate;
  bool measure;
  uint64_t lineNumber = 0;
  uint64_t refusals = 0;
  std::array<uint64_t, surpriseKinds> surprises{};
  uint64_t entries = 0;
  int32_t firstFrame = 0, lastFrame = 0;
  std::optional<ScreenHolder> holder;
  uint64_t neverRead = 0;
  uint64_t foreignLines = 0;
  std::optional<Placed> firstForeign;
  std::optional<Rate> headerRate;
  bool quietRefusals = false;  // one sentence says why the whole file is refused

  void Say(uint64_t line, int column, std::string_view kind, std::string_view what) {
    out << Escaped(request.name);
    if (line > 0) out << ":" << line << ":" << column;
    out << ": " << kind << ": " << Escaped(what) << "\n";
  }

  void Refusal(std::string_view line, const LineCheck& check) {
    if (quietRefusals) return void(++refusals);
    const std::string fault = DescribeLineFault(line, lineNumber, check);
    if (refusals++ == 0)
      return Say(lineNumber, check.column, "refused", fault + "; the reader stops here");
    if (refusals <= listedRefusals + 1) Say(lineNumber, check.column, "refused", fault);
  }

  void Note(Surprise kind, int column, std::string_view what) {
    if (++surprises[static_cast<size_t>(kind)] <= listedSurprises)
      Say(lineNumber, column, "note", what);
  }

  void CheckRateHeader(const SubtitleEntry& entry) {
    const std::string_view text = EntryText(entry);
    Rate rate;
    if (entries != 1 || !IsRateHeader(entry.startFrame, entry.endFrame, text, rate)) return;
    headerRate = rate;
    const int32_t whole = ReaderRateFor(rate);
    std::string what = "a {1}{1} frame-rate header (" + RateName(rate) +
                       " fps): the reader shows it as a subtitle at frame " +
                       std::to_string(entry.startFrame) + "; start the reader at " +
                       std::to_string(whole) + " fps";
    Note(Surprise::rateHeader, 1, what);
  }

  void CheckStyle(std::string_view text, int textColumn) {
    const StyleMark mark = FindStyleMark(text);
    if (mark.position == std::string_view::npos) return;
    Note(Surprise::styleTag, textColumn + static_cast<int>(mark.position),
         "style mark \"" + std::string(text.substr(mark.position, mark.length)) +
             "\" will show as text");
  }

  void CheckDisplayLine(std::string_view which, std::string_view line, int column) {
    if (line.size() > subtitleLineCapacity) {
      Note(Surprise::longLine, column + static_cast<int>(subtitleLineCapacity),
           "display line " + std::string(which) + " is " + std::to_string(line.size()) +
               " bytes long; the reader draws only its first " +
               std::to_string(subtitleLineCapacity));
    }
    if (!measure) return;
    const int width = MeasuredWidth(line.substr(0, subtitleLineCapacity));
    if (width > readerWidth) {
      Note(Surprise::wideLine, column,
           "display line " + std::string(which) + " is " + std::to_string(width) +
               " pixels wide in the subtitle face, wider than the " + std::to_string(readerWidth) +
               "-pixel window");
    }
  }

  void CheckText(std::string_view line, const SubtitleEntry& entry, int textColumn) {
    const std::string_view fullText = line.substr(textColumn - 1);
    if (fullText.size() > subtitleTextCapacity) {
      Note(Surprise::longText, textColumn + static_cast<int>(subtitleTextCapacity),
           "the text is " + std::to_string(fullText.size()) +
               " bytes long; the reader keeps its first " + std::to_string(subtitleTextCapacity));
    }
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
      const std::string shown = flashes ? "shows only for a single pass"
                                        : "appears late, at frame " + std::to_string(holder->end);
      const bool outOfOrder = entry.startFrame < holder->start;
      Note(Surprise::order, 2,
           "starts at frame " + std::to_string(entry.startFrame) + ", " +
               (outOfOrder ? "before the entry at line " : "while the entry at line ") +
               std::to_string(holder->line) + " (frames " + std::to_string(holder->start) + " to " +
               std::to_string(holder->end) + ") " + (outOfOrder ? "starts" : "is still on screen") +
               "; the reader shows entries one after another, so this one " + shown);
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
    if (!accepted) return Refusal(line, check);
    CheckEntry(line, entry, check.column);
  }

  void ReadLines() {
    StartLineReader();
    ShortString line;
    while (ReadLine(line)) Line(AsView(line));
    FileClose();
  }

  // The encoding that convert decides for the whole file, the same decision.
  std::string WholeFileEncoding() const {
    InputBytes bytes;
    std::string reason;
    DecodedText decoded;
    DecodeFailure failure;
    if (!ReadInput(request.name, bytes, reason) || !DecodeText(bytes.View(), "", decoded, failure))
      return {};
    return std::string(EncodingName(decoded.decision.encoding));
  }

  void ReportForeignBytes() {
    if (!firstForeign) return;
    char32_t characters[shortStringCapacity];
    const size_t count = DecodeForDrawing(firstForeign->text, characters, shortStringCapacity);
    std::string drawn;
    for (size_t i = 0; i < count; ++i) AppendUtf8(drawn, characters[i]);
    const std::string looksLike = WholeFileEncoding();
    const std::string_view locale = LocaleName();
    Say(firstForeign->line, firstForeign->column, "note",
        Counted(foreignLines, "line holds", "lines hold") + " bytes that are not UTF-8" +
            (looksLike.empty() ? "" : "; they look like " + looksLike) +
            "; under the current locale (" + (locale.empty() ? "none" : std::string(locale)) +
            ", code page " + std::string(DrawingCodePage()) + ") the reader draws this text as \"" +
            drawn + "\"; kestrova-prep convert re-encodes them to UTF-8");
  }

  void ReportCounts() {
    if (refusals > listedRefusals + 1)
      Say(0, 0, "refused",
          "and " + Counted(refusals - listedRefusals - 1, "more line that would refuse",
                           "more lines that would refuse"));
    static constexpr const char* kindNames[surpriseKinds] = {"frame-rate headers",
                                                             "style marks",
                                                             "cut texts",
                                                             "cut display lines",
                                                             "display lines wider than the window",
                                                             "entries out of order or overlapping"};
    for (size_t kind = 0; kind < surpriseKinds; ++kind) {
      if (surprises[kind] > listedSurprises)
        Say(0, 0, "note",
            "and " + std::to_string(surprises[kind] - listedSurprises) + " more " +
                kindNames[kind]);
    }
    if (neverRead > 0)
      Say(0, 0, "note",
          Counted(neverRead, "line", "lines") + " from line " +
              std::to_string(subtitleSlotCount + 1) + " on " + (neverRead == 1 ? "is" : "are") +
              " never read: the reader stops after " + std::to_string(subtitleSlotCount) +
              " entries");
  }

  // How far a frame's time is off when frames made at the header's rate run at the reader's:
  // frame f is due at f / rate but shown at f / frameRate.
  std::string Offset(int64_t frame) const {
    const Rate rate = *headerRate;
    // Hundredths of a second: f × (1 / frameRate − seconds / frames).
    const int64_t hundredths =
        Scaled(frame, 100 * (rate.frames - frameRate * rate.seconds), rate.frames * frameRate);
    const int64_t magnitude = hundredths < 0 ? -hundredths : hundredths;
    const std::string amount = std::to_string(magnitude / 100) + "." +
                               std::to_string(magnitude % 100 / 10) +
                               std::to_string(magnitude % 10) + " s";
    return magnitude == 0 ? "on time" : amount + (hundredths < 0 ? " early" : " late");
  }

  void ReportDrift() {
    if (!headerRate || *headerRate == Rate{frameRate, 1}) return;
    const int64_t anHour = Scaled(3600, headerRate->frames, headerRate->seconds);
    Say(0, 0, "note",
        "the frames were made at " + RateName(*headerRate) + " fps and the reader runs them at " +
            std::to_string(frameRate) + ": after an hour they are " + Offset(anHour) +
            ", at the last entry (frame " + std::to_string(lastFrame) + ") " + Offset(lastFrame) +
            "; kestrova-prep convert re-times them");
  }

  std::string RunningTime() const {
    const int64_t frames = std::max<int64_t>(0, lastFrame);
    const int64_t seconds = frames / frameRate;
    char text[48];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
  }

  void Summary(bool refused) {
    std::string what = Counted(entries, "entry", "entries");
    if (entries > 0)
      what += ", frames " + std::to_string(firstFrame) + " to " + std::to_string(lastFrame) +
              ", running time " + RunningTime() + " at " + std::to_string(frameRate) + " fps";
    if (refused) what += "; kestrova-prep convert writes a file that the reader opens";
    Say(0, 0, refused ? "refused" : "opens", what);
  }
};

void CheckRate(FileCheck& check, std::optional<std::string_view> rate) {
  if (!rate || std::to_string(check.frameRate) == *rate) return;
  int32_t value = 0;
  if (!ParseNumber(*rate, value) || value < lowestFrameRate || value > highestFrameRate)
    check.Say(0, 0, "note",
              "the frame rate \"" + std::string(*rate) + "\" is not a whole number from " +
                  std::to_string(lowestFrameRate) + " to " + std::to_string(highestFrameRate) +
                  ": the reader runs at " + std::to_string(defaultFrameRate));
}

// What the whole file is, beyond its lines: another format or no text at all (said once, in
// place of a refusal per line), and where a Ctrl-Z ends what the reader reads.
struct WholeFile {
  std::string instead;
  uint64_t ignoredFrom = 0;
  uint64_t ignoredLines = 0;
};

WholeFile LookAtWholeFile(std::string_view name) {
  WholeFile whole;
  InputBytes bytes;
  std::string reason;
  if (!ReadInput(name, bytes, reason)) return whole;
  LineCursor lines(bytes.View());
  for (std::string_view line; lines.Next(line);) {
    if (whole.ignoredFrom == 0 && line.starts_with('\x1A')) whole.ignoredFrom = lines.Number();
    if (whole.ignoredFrom > 0) ++whole.ignoredLines;
  }
  DecodedText decoded;
  DecodeFailure failure;
  if (!DecodeText(bytes.View(), "", decoded, failure)) {
    if (failure.kind == DecodeFailureKind::notText) whole.instead = "not a text file";
    return whole;
  }
  const SubtitleFormat format = DecideFormat(decoded.text).format;
  if (format == SubtitleFormat::subRip || format == SubtitleFormat::webVtt)
    whole.instead = "this is a " + std::string(FormatName(format)) +
                    " file, not the reader's \"{start}{end}text\" lines; kestrova-prep convert "
                    "reads it";
  return whole;
}

}  // namespace

int RunCheck(const CheckRequest& request, std::ostream& out) {
  FileCheck check(request, out);
  const std::string nameFailure = NameTestFailure(request.name);
  if (!nameFailure.empty()) check.Say(0, 0, "refused", "the name: " + nameFailure);
  CheckRate(check, request.rate);
  const WholeFile whole = LookAtWholeFile(request.name);
  if (!FileOpen(request.name)) {
    check.Say(0, 0, "refused", "the file cannot be opened: " + UnopenedReason(request.name));
    return checkRefused;
  }
  if (check.measure && !OpenMeasureFont(subtitleFont, subtitleSize)) {
    check.measure = false;
    check.Say(0, 0, "note",
              "the subtitle face (" + std::string(readerFaceNames[FontOf(subtitleFont).slot]) +
                  " or its stand-in) is not installed: line widths are not checked");
  }
  check.quietRefusals = !whole.instead.empty();
  check.ReadLines();
  if (check.refusals > 0 && check.quietRefusals) check.Say(0, 0, "refused", whole.instead);
  if (whole.ignoredFrom > 0)
    check.Say(whole.ignoredFrom, 1, "note",
              "the line begins with Ctrl-Z (byte 26): the reader ignores it and everything after "
              "it, " +
                  Counted(whole.ignoredLines, "line", "lines") + " in all");
  if (check.measure) CloseMeasureFont();
  check.ReportForeignBytes();
  check.ReportDrift();
  check.ReportCounts();
  const bool refused = !nameFailure.empty() || check.refusals > 0;
  check.Summary(refused);
  return refused ? checkRefused : checkOpens;
}
