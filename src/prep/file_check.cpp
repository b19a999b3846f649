#include "prep/file_check.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/drawn_text.h"
#include "platform/files.h"
#include "prep/cue_parsing.h"
#include "prep/cue_text.h"
#include "prep/line_faults.h"
#include "prep/name_advice.h"
#include "prep/source_text.h"
#include "prep/wording.h"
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
  int line;
  int column;
  std::string text;
};

struct PreviousEntry {
  int32_t start, end;
  int line;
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
  int lineNumber = 0;
  int refusals = 0;
  std::array<int, surpriseKinds> surprises{};
  int entries = 0;
  int32_t firstFrame = 0, lastFrame = 0;
  std::optional<PreviousEntry> previous;
  int neverRead = 0;
  int foreignLines = 0;
  std::optional<Placed> firstForeign;
  std::string foreignBytes;

  void Say(int line, int column, std::string_view kind, std::string_view what) {
    out << request.name;
    if (line > 0) out << ":" << line << ":" << column;
    out << ": " << kind << ": " << what << "\n";
  }

  void Refusal(std::string_view line, const LineCheck& check) {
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
    if (lineNumber != 1 || entry.startFrame > 1 || entry.endFrame > 1 || !IsRateText(text)) return;
    const int32_t rate = WholeRate(text);
    std::string what = "a {1}{1} frame-rate header (" + std::string(text) +
                       " fps): the reader shows it as a subtitle at frame " +
                       std::to_string(entry.startFrame);
    if (rate != 0) what += "; start the reader at " + std::to_string(rate) + " fps";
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
               " bytes long; the reader draws only its first 55");
    }
    if (!measure) return;
    const int width = MeasuredWidth(line.substr(0, subtitleLineCapacity));
    if (width > readerWidth) {
      Note(Surprise::wideLine, column,
           "display line " + std::string(which) + " is " + std::to_string(width) +
               " pixels wide in the subtitle face, wider than the 470-pixel window");
    }
  }

  void CheckText(std::string_view line, const SubtitleEntry& entry, int textColumn) {
    const std::string_view fullText = line.substr(textColumn - 1);
    if (fullText.size() > subtitleTextCapacity) {
      Note(Surprise::longText, textColumn + static_cast<int>(subtitleTextCapacity),
           "the text is " + std::to_string(fullText.size()) +
               " bytes long; the reader keeps its first 111");
    }
    const std::string_view text = EntryText(entry);
    CheckStyle(text, textColumn);
    const DisplayLines lines = SplitDisplayLines(text);
    CheckDisplayLine("one", lines.one, textColumn);
    if (!lines.two.empty())
      CheckDisplayLine("two", lines.two, textColumn + static_cast<int>(lines.one.size()) + 1);
  }

  void CheckOrder(const SubtitleEntry& entry) {
    if (previous && entry.startFrame < previous->end) {
      const std::string shown = entry.endFrame <= previous->end
                                    ? "shows only for a single pass"
                                    : "appears late, at frame " + std::to_string(previous->end);
      const bool outOfOrder = entry.startFrame < previous->start;
      Note(Surprise::order, 2,
           "starts at frame " + std::to_string(entry.startFrame) + ", " +
               (outOfOrder ? "before the entry above it starts (line "
                           : "before the entry above it ends (line ") +
               std::to_string(previous->line) + ", frames " + std::to_string(previous->start) +
               " to " + std::to_string(previous->end) +
               "); the reader shows entries one after another, so this one " + shown);
    }
    previous = PreviousEntry{entry.startFrame, entry.endFrame, lineNumber};
  }

  // `shown` is what the reader would draw of the line: its text, when it is an entry.
  void CheckEncoding(std::string_view line, std::string_view shown) {
    if (IsWholeUtf8(line)) return;
    foreignBytes += std::string(line) + "\n";
    if (foreignLines++ > 0) return;
    size_t column = 0;
    while (column < line.size() && IsWholeUtf8(line.substr(0, column + 1))) ++column;
    firstForeign = Placed{lineNumber, static_cast<int>(column) + 1, std::string(shown)};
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

  void ReportForeignBytes() {
    if (!firstForeign) return;
    char32_t characters[shortStringCapacity];
    const size_t count = DecodeForDrawing(firstForeign->text, characters, shortStringCapacity);
    std::string drawn;
    for (size_t i = 0; i < count; ++i) AppendUtf8(drawn, characters[i]);
    const std::string looksLike = LikelyCodePage(foreignBytes);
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
          "and " + std::to_string(refusals - listedRefusals - 1) + " more lines that would refuse");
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
          std::to_string(neverRead) + " lines from line " + std::to_string(subtitleSlotCount + 1) +
              " on are never read: the reader stops after 8191 entries");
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
  if (!ParseNumber(*rate, value) || value < 1 || value > 30)
    check.Say(0, 0, "note",
              "the frame rate \"" + std::string(*rate) +
                  "\" is not a whole number from 1 to 30: the reader runs at 25");
}

}  // namespace

int RunCheck(const CheckRequest& request, std::ostream& out) {
  FileCheck check(request, out);
  const std::string nameFailure = NameTestFailure(request.name);
  if (!nameFailure.empty()) check.Say(0, 0, "refused", "the name: " + nameFailure);
  CheckRate(check, request.rate);
  if (!FileOpen(request.name)) {
    check.Say(0, 0, "refused",
              "the file cannot be opened: it is missing, not a file or not readable");
    return checkRefused;
  }
  if (check.measure && !OpenMeasureFont(subtitleFont, subtitleSize)) {
    check.measure = false;
    check.Say(0, 0, "note",
              "the subtitle face (Arial, or Liberation Sans or Arimo) is not "
              "installed: line widths are not checked");
  }
  check.ReadLines();
  if (check.measure) CloseMeasureFont();
  check.ReportForeignBytes();
  check.ReportCounts();
  const bool refused = !nameFailure.empty() || check.refusals > 0;
  check.Summary(refused);
  return refused ? checkRefused : checkOpens;
}
