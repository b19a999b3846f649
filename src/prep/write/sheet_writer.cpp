#include "prep/write/sheet_writer.h"

#include <string>
#include <vector>

#include "platform/common/terminal_text.h"
#include "prep/write/html_text.h"
#include "presentation/display_lines.h"
#include "presentation/time_label.h"
#include "subtitles/subtitle_table.h"

namespace {

// Every size is fixed, so that a row is as high as any other with the same lines and a page
// holds a known number of rows, on A4 and on Letter alike: the margins leave 186 × 249 mm. The
// text column is wider than the window's 470 pixels of 20-pixel lines at the page's 10 pt, so a
// line the window holds does not wrap.
constexpr std::string_view pageStart = R"(<!DOCTYPE html>
<html>
<head>
<meta charset="utf-8">
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; script-src 'none'; connect-src 'none'; style-src 'unsafe-inline'; img-src 'none'; form-action 'none'; base-uri 'none'">
<title>)";

constexpr std::string_view style = R"(</title>
<style>
@page {
  margin: 15mm 12mm 15mm 12mm;
  @bottom-center { content: "page " counter(page) " of " counter(pages); font: 8pt sans-serif; }
}
html { color: #000; background: #fff; font: 10pt/12pt sans-serif; }
body { margin: 0; }
table { width: 100%; border-collapse: collapse; table-layout: fixed; }
thead { display: table-header-group; }
tr { break-inside: avoid; page-break-inside: avoid; }
th, td { padding: 2pt 3pt; vertical-align: top; text-align: left; }
thead th { font-weight: normal; }
th.title { font-size: 12pt; line-height: 15pt; font-weight: bold; overflow-wrap: anywhere; }
th.title span { font-size: 10pt; font-weight: normal; }
tr.columns th { border-bottom: 1pt solid #000; font-size: 8pt; line-height: 10pt; }
tbody td { border-bottom: 0.5pt solid #888; }
col.number { width: 11mm; }
col.start { width: 21mm; }
col.length { width: 15mm; }
col.mark { width: 36mm; }
td.number, td.length { text-align: right; }
td.start { font-family: monospace; font-weight: bold; }
td.text div { min-height: 12pt; white-space: pre-wrap; overflow-wrap: anywhere; unicode-bidi: plaintext; }
td.mark { font-size: 8pt; font-style: italic; }
</style>
</head>
<body>
<table>
<colgroup><col class="number"><col class="start"><col class="length"><col class="text"><col class="mark"></colgroup>
<thead>
<tr><th class="title" colspan="5">)";

constexpr std::string_view columns = R"(</th></tr>
<tr class="columns"><th>Entry</th><th>Start</th><th>Seconds</th><th>Text</th><th></th></tr>
</thead>
<tbody>
)";

constexpr std::string_view pageEnd = "</tbody>\n</table>\n</body>\n</html>\n";

// A length of `frames` at `rate` in seconds, to the hundredth, rounded half up.
std::string Seconds(int64_t frames, int32_t rate) {
  const int64_t hundredths = (frames * 200 + rate) / (2 * int64_t{rate});
  std::string text = std::to_string(hundredths / 100) + ".";
  const int64_t fraction = hundredths % 100;
  if (fraction < 10) text += '0';
  return text + std::to_string(fraction);
}

std::string Label(int32_t frame, int32_t rate) {
  return std::string(AsView(FormatPosition(frame, rate)));
}

// What a first pass over the entries finds: what the heading says of the whole file, and of
// each cue the row that shows it last, where the parts after it that no row shows are marked.
struct Survey {
  uint64_t entries = 0;
  int32_t lastFrame = 0;
  std::vector<uint64_t> lastRows;  // of each cue, counted from 1
};

// "; part N is not shown" of the parts from `first` to before `end`, counted from 0.
std::string NotShown(uint32_t first, uint32_t end) {
  return end - first == 1 ? "; part " + std::to_string(end) + " is not shown"
                          : "; parts " + std::to_string(first + 1) + " to " + std::to_string(end) +
                                " are not shown";
}

class Sheet {
 public:
  Sheet(const WriteSource& source, const Survey& survey, Output& output, std::string& reason)
      : source_(source),
        survey_(survey),
        output_(output),
        reason_(reason),
        nextPart_(source.timeline.cues.size(), 0) {}

  bool Start(std::string_view name) {
    std::string page(pageStart);
    AppendHtmlText(page, Escaped(name));
    page += style;
    AppendHtmlText(page, Escaped(name));
    const int32_t rate = source_.timeline.readerRate;
    page += "<br><span>" +
            Phrase({FindingKind::sheetHeading,
                    {FindingValue::Number(rate),
                     FindingValue::Number(static_cast<int64_t>(source_.timeline.cues.size())),
                     FindingValue::Number(static_cast<int64_t>(survey_.entries)),
                     Label(survey_.lastFrame, rate)}}) +
            "</span>";
    page += columns;
    return output_.Write(page, reason_);
  }

  bool Rows(std::span<const WrittenEntry> entries) {
    block_.clear();
    for (const WrittenEntry& entry : entries) Row(entry);
    return output_.Write(block_, reason_);
  }

  bool End() { return output_.Write(pageEnd, reason_) && output_.Finish(reason_); }

 private:
  void Row(const WrittenEntry& entry) {
    const int32_t rate = source_.timeline.readerRate;
    block_ += "<tr><td class=\"number\">" + std::to_string(++number_) +
              "</td><td class=\"start\">" + Label(entry.start, rate) +
              "</td><td class=\"length\">" + Seconds(int64_t{entry.end} - entry.start, rate) +
              "</td><td class=\"text\"><div>";
    const DisplayLines lines = DrawnLines(entry.text);
    AppendHtmlText(block_, lines.one);
    block_ += "</div><div>";
    AppendHtmlText(block_, lines.two);
    block_ += "</div></td><td class=\"mark\">" + Mark(entry) + "</td></tr>\n";
  }

  // Which part of a split cue the entry shows, the parts before it that no row showed and, on
  // the cue's last row, the parts after it that none shows: a later cue took the screen, or the
  // cue's span left them no time.
  std::string Mark(const WrittenEntry& entry) {
    if (entry.parts == 1) return {};
    std::string mark =
        "part " + std::to_string(entry.part + 1) + " of " + std::to_string(entry.parts);
    uint32_t& next = nextPart_[entry.cue];
    if (entry.part > next) mark += NotShown(next, entry.part);
    next = std::max(next, entry.part + 1);
    if (number_ == survey_.lastRows[entry.cue] && next < entry.parts)
      mark += NotShown(next, entry.parts);
    return mark;
  }

  const WriteSource& source_;
  const Survey& survey_;
  Output& output_;
  std::string& reason_;
  std::vector<uint32_t> nextPart_;  // of each cue: after the last part a row showed
  std::string block_;
  uint64_t number_ = 0;
};

// The entries' count, the end of the last and each cue's last row, before the page begins.
Survey Measure(const WriteSource& source) {
  Survey survey;
  survey.lastRows.assign(source.timeline.cues.size(), 0);
  Findings findings;  // found again as the rows are written
  TakeEntries(
      source,
      [&survey](std::span<const WrittenEntry> entries) {
        for (const WrittenEntry& entry : entries) survey.lastRows[entry.cue] = ++survey.entries;
        if (!entries.empty()) survey.lastFrame = entries.back().end;
        return true;
      },
      findings);
  return survey;
}

}  // namespace

WriteOutcome WriteSheet(const WriteSource& source, std::string_view name,
                        const Destination& destination, bool force, bool allEntries) {
  WriteOutcome outcome;
  const Survey survey = Measure(source);
  outcome.lines = survey.entries;
  if (survey.entries == 0) return outcome.end = WriteEnd::noLines, outcome;
  if (survey.entries > subtitleSlotCount && !allEntries)
    return outcome.end = WriteEnd::tooManyLines, outcome;
  Output output(destination, force);
  Sheet sheet(source, survey, output, outcome.reason);
  const bool written =
      sheet.Start(name) &&
      TakeEntries(
          source, [&sheet](std::span<const WrittenEntry> entries) { return sheet.Rows(entries); },
          outcome.findings) &&
      sheet.End();
  if (!written) {
    output.Discard();
    return outcome;
  }
  outcome.end = WriteEnd::written;
  return outcome;
}
