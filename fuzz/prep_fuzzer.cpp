// Arbitrary bytes as a file handed to kestrova-prep. The promises that hold for every input:
//   - whatever convert writes, the reader's loader opens, one entry for each line written;
//   - the entries are in order and apart: each starts at or after the end of the one before and
//     lasts at least a frame, so none waits for another or shows for a single pass;
//   - each entry has at most two display lines of at most 55 bytes, cut nowhere inside a UTF-8
//     character, and holds no C1 control, nor a U+FFFD that the decoded text did not hold;
//   - the viewer, replaying the reader's own scheduler over what convert wrote (for files of
//     plain words), sees no entry on screen for a single pass; and where it can tell the cues
//     apart by their words, it sees each cue on screen for 90 % of its span, on time, drawn
//     whole and in its own letters, or names the limit that keeps it from being held to that,
//     unless convert reports that a cue too short for all its parts is not shown whole;
//   - the sheet of the same file has a row for each entry the reader loads, at the label its
//     stopped clock shows at the entry's start and with the lines its window draws, and holds
//     nothing of the file as markup;
//   - check says the reader opens a file exactly when the loader does.
//
// The first byte shapes the run, the rest is the file:
//   [rate] convert's reader rate is 1 + rate % 30 frames a second

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/common/utf8.h"
#include "prep/convert_command.h"
#include "prep/file_check.h"
#include "prep/text_decoding.h"
#include "presentation/display_lines.h"
#include "presentation/reader_layout.h"
#include "presentation/time_label.h"
#include "sheet_rows.h"
#include "source_cues.h"
#include "subtitles/subtitle_loader.h"
#include "subtitles/subtitle_table.h"
#include "support/fake_platform.h"
#include "support/viewer.h"

namespace {

void Require(bool holds, const char* promise) {
  if (holds) return;
  std::fprintf(stderr, "kestrova-prep broke its promise: %s\n", promise);
  std::abort();
}

// Loads `bytes` as the reader loads the file `name`.
bool ReaderOpens(std::string_view name, std::string_view bytes) {
  fake::Reset();
  fake::SetLogging(false);
  subtitleTable = SubtitleTable{};
  fake::AddFile(name, bytes);
  fake::SetCommandLine({"kestrova", name});
  return LoadSubtitles() == LoadOutcome::loaded;
}

bool Holds(std::string_view text, std::string_view what) {
  return text.find(what) != std::string_view::npos;
}

// `file` as the encoding stage gives it, whose promises are its own.
bool HasReplacement(std::string_view file) {
  DecodedText decoded;
  DecodeFailure failure;
  return !DecodeText(file, "", decoded, failure) || Holds(decoded.text, "\xEF\xBF\xBD");
}

void CheckLines(std::string_view file) {
  bool laterStart = true, fits = true, whole = true, clean = true;
  // A WebVTT entity for a surrogate ("&#xD800;") stands for U+FFFD.
  const bool hadReplacement = Holds(file, "&#") || HasReplacement(file);
  int64_t previousEnd = INT64_MIN;
  for (uint16_t i = 0; i < subtitleTable.entryCount; ++i) {
    const SubtitleEntry& entry = subtitleTable.slots[i];
    laterStart &= entry.startFrame >= previousEnd && entry.endFrame > entry.startFrame;
    previousEnd = entry.endFrame;
    const DisplayLines lines = SplitDisplayLines(EntryText(entry));
    fits &= lines.one.size() <= subtitleLineCapacity && lines.two.size() <= subtitleLineCapacity;
    whole &= ValidUtf8Length(lines.one) == lines.one.size() &&
             ValidUtf8Length(lines.two) == lines.two.size();
    for (uint8_t c = 0x80; c < 0xA0; ++c)
      clean &= !Holds(EntryText(entry), std::string{'\xC2', static_cast<char>(c)});
    clean &= hadReplacement || !Holds(EntryText(entry), "\xEF\xBF\xBD");
  }
  Require(laterStart, "entries in order, apart, at least a frame long");
  Require(fits, "two display lines of at most 55 bytes");
  Require(whole, "display lines cut between UTF-8 characters");
  Require(clean, "no C1 control or U+FFFD that the input did not hold");
}

// Words of letters and digits with the usual punctuation.
bool IsPlainText(std::string_view text) {
  constexpr std::string_view punctuation = " .,!?'-|";
  return std::all_of(text.begin(), text.end(), [punctuation](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           punctuation.find(c) != std::string_view::npos;
  });
}

// Whether the viewer can tell which cue a drawn line shows: it knows a line by its words, so no
// word of one cue may be a word of another, nor the start of one (a line's last word may be cut
// short); no word may be longer than a line, which draws it in pieces from anywhere in it. And
// every cue runs forward: one that ends before it starts has no span to be seen in, yet convert
// gives it one, beside the cues that the viewer then takes to have the screen to themselves.
bool CuesApart(const std::vector<viewer::SourceCue>& cues) {
  std::vector<std::pair<std::string_view, size_t>> words;
  for (size_t i = 0; i < cues.size(); ++i) {
    if (cues[i].endMs < cues[i].startMs) return false;
    std::string_view text = cues[i].text;
    while (!text.empty()) {
      const size_t end = std::min(text.find_first_of(" |"), text.size());
      if (end > subtitleLineCapacity) return false;
      if (end > 0) words.emplace_back(text.substr(0, end), i);
      text.remove_prefix(std::min(end + 1, text.size()));
    }
  }
  // Sorted, a word is next to those it starts, and to those equal to it.
  std::sort(words.begin(), words.end());
  for (size_t w = 1; w < words.size(); ++w)
    if (words[w].second != words[w - 1].second && words[w].first.starts_with(words[w - 1].first))
      return false;
  return true;
}

// Whether convert's report says that some cue's text is not shown: a cue too short for all the
// entries its text needs loses the last of them, and says so.
bool ReportsTextNotShown(std::string_view report) {
  return Holds(report, "is not shown");
}

// The viewer's replay over what convert wrote: the reader opens it, shows no entry for a single
// pass, and, where the cues are apart and convert reports no text lost, holds each cue to the
// viewer's properties.
void CheckScreen(std::string_view file, std::string_view written, std::string_view report,
                 int32_t frameRate) {
  DecodedText decoded;
  DecodeFailure failure;
  if (!DecodeText(file, "", decoded, failure)) return;
  const std::vector<viewer::SourceCue> cues = prep_test::SourceCuesOf(decoded.text, frameRate);
  // The replay is slow beside the conversion: it serves the files of plain words.
  if (!std::all_of(cues.begin(), cues.end(),
                   [](const viewer::SourceCue& cue) { return IsPlainText(cue.text); }))
    return;
  const viewer::ScreenView view = viewer::ViewScreen(cues, written, frameRate);
  Require(view.opens, "the viewer's reader opens what convert writes");
  Require(view.flashes.empty(), "no entry on screen for a single pass");
  if (!CuesApart(cues) || ReportsTextNotShown(report)) return;
  const viewer::Verdict verdict = viewer::CheckProperties(cues, view);
  for (const std::string& fault : verdict.faults) std::fprintf(stderr, "%s\n", fault.c_str());
  Require(verdict.holds, "each cue on screen for 90 % of its span, on time, whole, in its letters");
}

// The sheet of `file` beside the entries the reader loaded of convert's file of it.
void CheckSheet(std::string_view file, ConvertRequest request, int32_t frameRate) {
  request.product = Product::sheet;
  std::string page;
  std::ostringstream report;
  Require(ConvertInMemory(file, request, page, report) == 0, "a sheet where a file is written");
  Require(RowsHoldOnlyTheirTags(page), "nothing of the file as markup in the sheet");
  const std::vector<SheetRow> rows = SheetRows(page);
  Require(rows.size() == subtitleTable.entryCount, "a row of the sheet for each entry");
  for (size_t i = 0; i < rows.size(); ++i) {
    const SubtitleEntry& entry = subtitleTable.slots[i];
    const DisplayLines drawn = DrawnLines(EntryText(entry));
    Require(rows[i].label == AsView(FormatPosition(entry.startFrame, frameRate)),
            "each row at the label the reader shows at its entry's start");
    Require(rows[i].lineOne == drawn.one && rows[i].lineTwo == drawn.two,
            "each row with the lines the reader draws of its entry");
  }
}

void CheckConvert(std::string_view file, int32_t frameRate) {
  ConvertRequest request;
  request.input = "film.srt";
  request.timing.readerRate = frameRate;
  request.measureWidths = false;  // the viewer cuts lines by bytes, as the reader does
  std::string written;
  std::ostringstream report;
  if (ConvertInMemory(file, request, written, report) != 0) return;
  size_t lines = 0;
  for (const char c : written) lines += c == '\n';
  Require(lines > 0 && lines <= subtitleSlotCount, "an entry at least, and no more than are read");
  Require(ReaderOpens("film.sub", written), "the reader opens what convert writes");
  Require(subtitleTable.entryCount == lines, "one entry for each line written");
  CheckSheet(file, request, frameRate);
  CheckLines(file);
  CheckScreen(file, written, report.str(), frameRate);
}

void CheckAgreement(std::string_view file) {
  fake::Reset();
  fake::SetLogging(false);
  fake::AddFile("film.sub", file);
  std::ostringstream out;
  const bool checkSaysItOpens = RunCheck({"film.sub", {}, false}, out) == checkOpens;
  Require(checkSaysItOpens == ReaderOpens("film.sub", file), "check and the reader agree");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);
  CheckConvert(file, 1 + data[0] % 30);
  CheckAgreement(file);
  return 0;
}
