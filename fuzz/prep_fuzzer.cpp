// Arbitrary bytes as a file handed to kestrova-prep. The promises that hold for every input:
//   - whatever convert writes, the reader's loader opens, one entry for each line written;
//   - the entries are in order and apart: each starts at or after the end of the one before and
//     lasts at least a frame, so none waits for another or shows for a single pass;
//   - each entry has at most two display lines of at most 55 bytes, cut nowhere inside a UTF-8
//     character, and holds no C1 control, nor a U+FFFD that the decoded text did not hold;
//   - the viewer, replaying the reader's scheduler over what convert wrote, sees no entry for a
//     single pass, and, in a file of plain words, every cue that has the screen to itself in the
//     source (and no limit) on screen for 90 % of its span, on time, drawn whole and in its own
//     characters;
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
#include "support/fake_platform.h"
#include "prep/convert_command.h"
#include "prep/cue_text.h"
#include "prep/file_check.h"
#include "prep/layout.h"
#include "prep/text_decoding.h"
#include "presentation/display_lines.h"
#include "presentation/reader_layout.h"
#include "source_cues.h"
#include "subtitles/subtitle_loader.h"
#include "subtitles/subtitle_table.h"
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

// A word that does not fit a display line can be drawn whole by no one: it is broken between
// its characters, and the viewer, which knows a cue by its words, knows none of its pieces.
bool HasWordLongerThanALine(std::string_view text, const LineMeasure& measure) {
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != ' ' && text[i] != '|') continue;
    if (!measure.Fits(text.substr(start, i - start))) return true;
    start = i + 1;
  }
  return false;
}

// Words of letters and digits with the usual punctuation: the texts the viewer's rules of
// attribution are made for. Random bytes left over from tags and braces can make one cue's
// line look like another's, so the cues' properties are held where all texts are such.
bool IsPlainText(std::string_view text) {
  constexpr std::string_view punctuation = " .,!?'-|";
  return std::all_of(text.begin(), text.end(), [punctuation](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           punctuation.find(c) != std::string_view::npos;
  });
}

// A cue that says a word twice, or a word that begins another of its words: the viewer places a
// drawn line at the first word it can be, a cut one included, so a later line that repeats such
// a word is not counted as drawing it.
bool RepeatsAWord(std::string_view text) {
  std::vector<std::string_view> words;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != ' ' && text[i] != '|') continue;
    if (i > start) words.push_back(text.substr(start, i - start));
    start = i + 1;
  }
  for (size_t a = 0; a < words.size(); ++a)
    for (size_t b = 0; b < words.size(); ++b)
      if (a != b && words[b].starts_with(words[a])) return true;
  return false;
}

// A cue split over successive entries: its words are held to being drawn by the unit tests and
// the fixtures' screens, where the viewer can tell a word said twice from its repetition.
bool SplitOverEntries(std::string_view text, const LineMeasure& measure) {
  std::string plain(text);
  std::replace(plain.begin(), plain.end(), '|', '\n');
  plain += '\n';
  Layout layout;
  LayOut(plain, measure, layout);
  return layout.partCount > 1;
}

// The viewer's properties, for the cues that overlap no other in the source: where cues
// overlap, some give way to others by design, and the report says so.
void CheckScreen(std::string_view file, std::string_view written, int32_t frameRate) {
  DecodedText decoded;
  DecodeFailure failure;
  if (!DecodeText(file, "", decoded, failure)) return;
  const std::vector<viewer::SourceCue> cues = prep_test::SourceCuesOf(decoded.text, frameRate);
  // No entry shows for a single pass in any file (CheckLines); the viewer's replay, which is
  // slow beside the conversion, serves the files of plain words.
  if (!std::all_of(cues.begin(), cues.end(),
                   [](const viewer::SourceCue& cue) { return IsPlainText(cue.text); }))
    return;
  const std::vector<bool> alone = prep_test::CuesAlone(cues);
  const LineMeasure measure;  // by bytes, as convert measures here and as the viewer cuts
  const viewer::ScreenView view = viewer::ViewScreen(cues, written, frameRate);
  Require(view.opens, "the viewer's reader opens what convert writes");
  Require(view.flashes.empty(), "no entry on screen for a single pass");
  // A broken promise with the viewer's own words for it.
  const auto hold = [&cues, &view](bool holds, const char* promise) {
    if (!holds)
      for (const std::string& fault : viewer::CheckProperties(cues, view).faults)
        std::fprintf(stderr, "viewer: %s\n", fault.c_str());
    Require(holds, promise);
  };
  for (size_t i = 0; i < cues.size() && i < view.cues.size(); ++i) {
    const viewer::CueSight& cue = view.cues[i];
    if (!alone[i] || !viewer::HeldToAll(cue.limit)) continue;
    if (HasWordLongerThanALine(cues[i].text, measure)) continue;
    hold(!viewer::HeldToShare(cue.limit) || viewer::OnScreenLongEnough(cue),
         "a cue alone is on screen for 90 % of its span");
    hold(viewer::OnTime(cue), "a cue alone appears on time");
    hold(viewer::InRightLetters(cue), "a cue alone is drawn in its own characters");
    hold(viewer::DrawnWhole(cue) || SplitOverEntries(cues[i].text, measure) ||
             RepeatsAWord(cues[i].text),
         "a cue alone is drawn whole");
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
  CheckLines(file);
  CheckScreen(file, written, frameRate);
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
