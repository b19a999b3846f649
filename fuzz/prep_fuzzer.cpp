// Arbitrary bytes as a file handed to kestrova-prep. The promises that hold for every input:
//   - whatever convert writes, the reader's loader opens, one entry for each line written;
//   - the entries are in order and apart: each starts at or after the end of the one before and
//     lasts at least a frame, so none waits for another or shows for a single pass;
//   - each entry has at most two display lines of at most 55 bytes, cut nowhere inside a UTF-8
//     character, and holds no C1 control, nor a U+FFFD that the decoded text did not hold;
//   - the viewer, replaying the reader's own scheduler over what convert wrote (for files of
//     plain words), sees no entry on screen for a single pass; and where it reads the source
//     plainly and can tell the cues apart by their words, it sees each cue on screen for its
//     share of its span, on time, drawn whole and in its own letters (within convert's known
//     limits, each named below), or names the limit that keeps it from being held to that,
//     unless convert finds (FindingKind::partLost, partHidden) that some cue's parts are not all
//     shown;
//   - the sheet of the same file has a row for each entry the reader loads, at the label its
//     stopped clock shows at the entry's start and with the lines its window draws, and holds
//     nothing of the file as markup;
//   - check says the reader opens a file exactly when the loader does;
//   - its cues, taken a few at a time as convert takes them, make the timeline that all of them
//     held make, and so do they taken by their starts 4, 8 or 16 a reading of the file.
//
// The first byte shapes the run, the rest is the file:
//   [rate] convert's reader rate: the reader's lowest plus rate modulo the count of its rates;
//          and the cues taken 1 + rate / 30 % 5 at a time
// A file whose first line is "FROM MADE:SHOWN", three rates, is converted once more without that
// line, as by --from-fps FROM --retime MADE:SHOWN (FROM "-": without --from-fps): what it writes
// the reader opens, in order.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "batched_timeline.h"
#include "platform/common/utf8.h"
#include "prep/check/file_check.h"
#include "prep/common/frame_rate.h"
#include "prep/convert/convert_command.h"
#include "prep/decode/text_decoding.h"
#include "presentation/display_lines.h"
#include "presentation/reader_layout.h"
#include "presentation/time_label.h"
#include "sheet_rows.h"
#include "subtitles/subtitle_loader.h"
#include "subtitles/subtitle_table.h"
#include "support/fake_platform.h"
#include "support/source_cues.h"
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

// Whether convert found that some cue's text is not shown, and said so: a cue too short for all
// the entries its text needs loses the last of them, and one split over successive entries may
// give way to a later cue before all its parts are shown.
bool TextNotShown(const Findings& found) {
  return found[FindingKind::partLost].count > 0 || found[FindingKind::partHidden].count > 0;
}

// A known limit of convert's, not a fault of the file (tests/prep/fixture_texts.h,
// MicroDvdNewestAlwaysShown): it always shows the newest of the cues on screen, so that a cue
// beside more than the two lines hold may give way for more than a fair share of the screen
// takes, though all could have had their share. It gives way no more than those stretches last.
bool GivesWayOnlyWhileCrowded(const viewer::CueSight& cue) {
  return viewer::WithinShare(cue.onScreenMs + cue.crowdedMs, cue.spanMs);
}

// Another (tests/prep/fixture_texts.h, SubRipLateBesideCuesMovedToZero): it moves a cue that
// starts before time 0 to 0 and weighs it as one starting there, so that a cue that does start in
// the reader's first frame may be kept off beside two such and appear late.
bool LateBesideCuesMovedToZero(const viewer::SourceCue& cue, const Findings& found,
                               int32_t frameRate) {
  return found[FindingKind::movedToZero].count > 0 && cue.startMs * frameRate < 1000;
}

// The viewer's properties, within convert's known limits.
bool HoldsButForConvertsKnownLimits(const std::vector<viewer::SourceCue>& cues,
                                    const viewer::ScreenView& view, const Findings& found) {
  using namespace viewer;
  if (!view.opens || !view.flashes.empty() || view.linesShowingNoCue > 0) return false;
  for (size_t i = 0; i < cues.size(); ++i) {
    const CueSight& cue = view.cues[i];
    const bool longEnough = OnScreenLongEnough(cue) || GivesWayOnlyWhileCrowded(cue);
    const bool onTime = OnTime(cue) || LateBesideCuesMovedToZero(cues[i], found, view.frameRate);
    if ((HeldToShare(cue.limit) && !longEnough) || (HeldToOnTime(cue.limit) && !onTime) ||
        (HeldToAll(cue.limit) && !DrawnWhole(cue)) ||
        (HeldToLetters(cue.limit) && !InRightLetters(cue)))
      return false;
  }
  return true;
}

// A known limit of convert's, not a fault of the file: it drops a tab within a line as a control
// character, so that the words on either side of it are drawn as one ("wait\tfor me" as "waitfor
// me"), where the viewer reads a blank. A file with a tab is not held to the viewer's properties.
bool HoldsATab(std::string_view text) {
  return Holds(text, "\t");
}

// The viewer's replay over what convert wrote: the reader opens it, shows no entry for a single
// pass, and, where the cues are apart and convert found no text lost, holds each cue to the
// viewer's properties.
void CheckScreen(std::string_view file, std::string_view written, const Findings& found,
                 int32_t frameRate) {
  DecodedText decoded;
  DecodeFailure failure;
  if (!DecodeText(file, "", decoded, failure)) return;
  const viewer::SourceFile source = viewer::ReadSourceFile(decoded.text, frameRate);
  const std::vector<viewer::SourceCue>& cues = source.cues;
  // The replay is slow beside the conversion: it serves the files of plain words.
  if (!std::all_of(cues.begin(), cues.end(),
                   [](const viewer::SourceCue& cue) { return IsPlainText(cue.text); }))
    return;
  const viewer::ScreenView view = viewer::ViewScreen(cues, written, frameRate);
  Require(view.opens, "the viewer's reader opens what convert writes");
  Require(view.flashes.empty(), "no entry on screen for a single pass");
  if (source.doubtfulLines > 0 || !CuesApart(cues) || TextNotShown(found) ||
      HoldsATab(decoded.text))
    return;
  if (HoldsButForConvertsKnownLimits(cues, view, found)) return;
  const viewer::Verdict verdict = viewer::CheckProperties(cues, view);
  for (const std::string& fault : verdict.faults) std::fprintf(stderr, "%s\n", fault.c_str());
  Require(verdict.holds,
          "each cue on screen for its share of its span, on time, whole, in its letters");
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

void CheckConvert(std::string_view file, const TimingOptions& timing) {
  ConvertRequest request;
  request.input = "film.srt";
  request.timing = timing;
  request.measureWidths = false;  // the viewer cuts lines by bytes, as the reader does
  std::string written;
  Findings found;
  std::ostringstream report;
  if (ConvertInMemory(file, request, written, found, report) != 0) return;
  size_t lines = 0;
  for (const char c : written) lines += c == '\n';
  Require(lines > 0 && lines <= subtitleSlotCount, "an entry at least, and no more than are read");
  Require(ReaderOpens("film.sub", written), "the reader opens what convert writes");
  Require(subtitleTable.entryCount == lines, "one entry for each line written");
  CheckSheet(file, request, *timing.readerRate);
  CheckLines(file);
  // The viewer times the source's cues at the reader's rate alone.
  if (!timing.framesMadeAt && !timing.madeFor)
    CheckScreen(file, written, found, *timing.readerRate);
}

// The rates of a first line "FROM MADE:SHOWN", taken off `file`; false where it holds none.
bool TakeRates(std::string_view& file, TimingOptions& timing) {
  const std::string_view line = file.substr(0, file.find('\n'));
  const size_t blank = line.find(' '), colon = line.find(':');
  if (blank == std::string_view::npos || colon == std::string_view::npos || colon < blank)
    return false;
  const std::string_view fromText = line.substr(0, blank);
  const bool fromGiven = fromText != "-";
  Rate from, made, shown;
  if ((fromGiven && !ParseRate(fromText, from)) ||
      !ParseRate(line.substr(blank + 1, colon - blank - 1), made) ||
      !ParseRate(line.substr(colon + 1), shown))
    return false;
  if (fromGiven) timing.framesMadeAt = from;
  timing.madeFor = made;
  timing.shownFrom = shown;
  file.remove_prefix(std::min(line.size() + 1, file.size()));
  return true;
}

// The cues handed on a few at a time as they are read make the timeline that all of them held
// make, where they come by their starts.
void CheckBatches(std::string_view file, const TimingOptions& timing, size_t batch) {
  DecodedText decoded;
  DecodeFailure failure;
  if (!DecodeText(file, "", decoded, failure)) return;
  const BothTimelines both = BothTimelinesOf(decoded.text, timing, batch, UINT64_MAX);
  Require(both.inOrder == !both.sorted, "cues are held to be sorted exactly when out of order");
  Require(!both.inOrder || both.batched == both.held,
          "the cues taken a batch at a time make the timeline all of them held make");
  const size_t cuesEachPass = size_t{4} << (batch % 3);
  Require(
      BothTimelinesOf(decoded.text, timing, batch, UINT64_MAX, cuesEachPass).batched == both.held,
      "the cues taken by their starts a few each reading make the timeline all of them held "
      "and sorted make");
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
  TimingOptions timing;
  timing.readerRate = lowestFrameRate + data[0] % (highestFrameRate - lowestFrameRate + 1);
  CheckConvert(file, timing);
  CheckBatches(file, timing, 1 + data[0] / 30 % 5);
  CheckAgreement(file);
  std::string_view retimed = file;
  if (TakeRates(retimed, timing)) CheckConvert(retimed, timing);
  return 0;
}
