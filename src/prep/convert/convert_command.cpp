#include "prep/convert/convert_command.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/common/terminal_text.h"
#include "platform/output_file.h"
#include "platform/reader_command.h"
#include "prep/common/name_advice.h"
#include "prep/common/source_lines.h"
#include "prep/decode/text_decoding.h"
#include "prep/parse/cue_readers.h"
#include "prep/parse/timestamp.h"
#include "prep/read/file_path.h"
#include "prep/read/input_file.h"
#include "prep/write/entry_writer.h"
#include "prep/write/held_output.h"
#include "prep/write/sheet_writer.h"
#include "subtitles/subtitle_table.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view program = "kestrova-prep: ";

// A refusal in the system's own words.
bool Refuse(std::ostream& report, std::string_view name, std::string_view why) {
  report << program << Escaped(name) << ": " << why << "\n";
  return false;
}

bool Refuse(std::ostream& report, std::string_view name, FindingKind kind,
            const FindingValues& values = {}, uint64_t count = 0) {
  return Refuse(report, name, Sentence(kind, count, 0, values));
}

// The output may be written: the reader would open its name, it is not the input and, unless
// forced, does not exist yet.
bool OutputAllowed(const ConvertRequest& request, const std::string& output, std::ostream& report) {
  const std::string nameFailure =
      request.product == Product::readerFile ? NameTestFailure(output) : "";
  if (!nameFailure.empty())
    return Refuse(report, output, FindingKind::outputNameRefused, {nameFailure});
  std::error_code code;
  if (fs::equivalent(PathOf(request.input), PathOf(output), code))
    return Refuse(report, output, FindingKind::outputIsInput);
  if (OutputNameTaken(output) && !request.force)
    return Refuse(report, output, FindingKind::outputExists);
  return true;
}

}  // namespace

std::string DefaultOutputName(std::string_view input) {
  fs::path path = PathOf(input);
  std::string extension = NameOf(path.extension());
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == ".sub") {
    path.replace_extension();
    return NameOf(path) + "-fixed.sub";
  }
  return NameOf(path.replace_extension(".sub"));
}

namespace {

// How to start the reader on `file` at `frameRate`: the command to paste, or why there is none.
std::string ReaderHint(std::string_view file, int32_t frameRate) {
  const std::string command = ReaderCommandLine(file, frameRate);
  if (!command.empty()) return command;
  return Sentence(FindingKind::readerNameUntyped, static_cast<uint64_t>(frameRate), 0, {});
}

// The output's name where none is given: a sheet beside its input, a reader file as convert
// names it.
std::string DefaultOutputName(const ConvertRequest& request) {
  if (request.product == Product::sheet) return request.input + ".sheet.html";
  return ::DefaultOutputName(request.input);
}

// A file with NUL bytes that is not text without them either, or is text of no subtitle format:
// a binary file, told by where its first NUL byte is.
bool RefuseNotText(std::ostream& report, std::string_view name, const NulBytes& nuls) {
  if (nuls.count == 0) return Refuse(report, name, FindingKind::notText);
  return Refuse(report, name, FindingKind::notTextNulAt,
                {FindingValue::Number(static_cast<int64_t>(nuls.firstOffset)),
                 FindingValue::Number(static_cast<int64_t>(nuls.firstLine))});
}

bool RefuseUndecoded(std::ostream& report, std::string_view name, const DecodeFailure& failure,
                     std::string_view fromName) {
  switch (failure.kind) {
    case DecodeFailureKind::unknownName:
      return Refuse(report, name, FindingKind::unknownEncoding, {fromName});
    case DecodeFailureKind::notText:
      return RefuseNotText(report, name, failure.nuls);
    case DecodeFailureKind::invalidBytes:
      break;
  }
  return Refuse(
      report, name, FindingKind::unreadableByte,
      {FindingValue::Number(static_cast<int64_t>(failure.offset)), EncodingName(failure.encoding)});
}

// "line 9", "lines 3, 9 and 12", "lines 1, 2, … 10 and 5 more": the lines that read otherwise
// than the rest.
std::string LinesNamed(const EncodingDecision& decision) {
  const std::vector<uint64_t>& lines = decision.otherLines;
  return Sentence(FindingKind::linesNamed, lines.size(), 0,
                  {{Listed(lines, decision.otherLineCount - lines.size())}});
}

// The guessed page `name`, of the whole file or of its lines that are not UTF-8.
std::string DescribeGuess(const EncodingDecision& decision, std::string_view name) {
  if (!decision.thinEvidence) return Sentence(FindingKind::encodingGuessed, 1, 0, {{name}});
  if (!decision.runnerUp)
    return Sentence(FindingKind::encodingGuessedThinlyNoAlternative, 1, 0,
                    FindingValues{name, decision.evidence});
  const FindingValues values{name, decision.evidence, EncodingName(*decision.runnerUp),
                             decision.runnerUpEvidence, FromName(*decision.runnerUp)};
  // --from names the encoding of the whole file, which lines read in two cannot take.
  if (decision.mixedLines) return Sentence(FindingKind::encodingGuessedThinlyInLines, 1, 0, values);
  return Sentence(FindingKind::encodingGuessedThinly, 1, 0, values);
}

std::string DescribeEncoding(const EncodingDecision& decision) {
  const std::string_view name = EncodingName(decision.encoding);
  switch (decision.basis) {
    case EncodingBasis::byteOrderMark:
      return Sentence(FindingKind::encodingByMark, 1, 0, {{name}});
    case EncodingBasis::validUtf8:
      return std::string(name);
    case EncodingBasis::bytePattern:
      return Sentence(FindingKind::encodingByPattern, 1, 0, {{name}});
    case EncodingBasis::named:
      return Sentence(FindingKind::encodingAsGiven, 1, 0, {{name}});
    case EncodingBasis::guessed:
      break;
  }
  const std::string guess = DescribeGuess(decision, name);
  if (decision.otherLineCount == 0) return guess;
  return Sentence(
      decision.mixedLines ? FindingKind::encodingMixed : FindingKind::encodingWithUtf8Lines,
      decision.otherLineCount, 0, FindingValues{guess, LinesNamed(decision)});
}

void NoteDroppedNuls(const NulBytes& nuls, Findings& findings) {
  if (nuls.count == 0) return;
  Tally& tally = findings.Add(FindingKind::nulByte, nuls.firstLine);
  tally.count = nuls.count;
  tally.values = {FindingValue::Number(static_cast<int64_t>(nuls.firstOffset))};
}

}  // namespace

void ConvertText(std::string_view text, const ConvertRequest& request, Conversion& conversion) {
  const FormatDecision format = DecideFormat(text);
  // A file for the reader is written from the cues its entries show, taken as they come, or,
  // where they do not come by their starts, by their starts a reading at a time: a film's
  // millions of cues are never all held.
  if (request.product == Product::readerFile && !request.allEntries) {
    TimelineMaker maker(request.timing, subtitleSlotCount, CueOrder::asRead);
    conversion.timeline = MakeTimeline(text, format, conversion.measure, maker, conversion.list);
    if (maker.InOrder()) return;
    TimelineMaker passes(request.timing, subtitleSlotCount, CueOrder::inPasses);
    conversion.timeline = MakeTimeline(text, format, conversion.measure, passes, conversion.list);
    return;
  }
  // A sheet tells of every cue; and of more entries than the reader reads, which show most cues,
  // the cues take less room all held than kept with their places among the others.
  TimelineMaker maker(request.timing, request.allEntries ? UINT64_MAX : subtitleSlotCount,
                      CueOrder::sorted);
  conversion.timeline = MakeTimeline(text, format, conversion.measure, maker, conversion.list);
}

namespace {

bool RefuseTooMany(std::ostream& report, std::string_view name, uint64_t entries) {
  return Refuse(report, name, FindingKind::tooManyEntries,
                {FindingValue::Number(subtitleSlotCount)}, entries);
}

// Each kind as the stages before the writing found it, or else as the writing did.
Findings Reported(const Findings& found, const Findings& written) {
  Findings reported = found;
  for (size_t kind = 0; kind < findingKinds; ++kind)
    if (reported.tallies[kind].count == 0) reported.tallies[kind] = written.tallies[kind];
  return reported;
}

void Report(const ConvertRequest& request, const DecodedText& decoded, const Conversion& conversion,
            const Findings& findings, uint64_t lines, std::ostream& report) {
  const CueList& list = conversion.list;
  const FindingValue input(request.input), format(FormatName(list.format)),
      encoding(DescribeEncoding(decoded.decision)), lineEnds(LineEndsName(list.lineEnds));
  if (lines > subtitleSlotCount)
    report << Sentence(
        FindingKind::reportHeadingUnread, lines, 0,
        FindingValues{input, FindingValue::Number(subtitleSlotCount), format, encoding, lineEnds});
  else
    report << Sentence(FindingKind::reportHeading, 1, 0,
                       FindingValues{input, format, encoding, lineEnds});
  report << "\n";
  for (size_t kind = 0; kind < findingKinds; ++kind) {
    const Tally& tally = findings.tallies[kind];
    if (tally.count > 0) report << "  " << Sentence(static_cast<FindingKind>(kind), tally) << "\n";
  }
}

// The reader's face, open for measuring while a conversion runs and closed on every way out of
// it, refusals included: left open, the next conversion's fonts and fontconfig's state would be
// set up over it.
class Measuring {
 public:
  Measuring(LineMeasure& measure, bool wanted) : measure_(measure) {
    if (wanted) StartMeasuring(measure_);
  }
  ~Measuring() { StopMeasuring(measure_); }
  Measuring(const Measuring&) = delete;
  Measuring& operator=(const Measuring&) = delete;

 private:
  LineMeasure& measure_;
};

// The first bytes of `line`, whole UTF-8 characters, in quotes.
std::string Quoted(std::string_view line) {
  constexpr size_t shownBytes = 40;
  size_t size = std::min(line.size(), shownBytes);
  while (size < line.size() && size > 0 && (static_cast<uint8_t>(line[size]) & 0xC0) == 0x80)
    --size;
  return "\"" + std::string(line.substr(0, size)) + (size < line.size() ? "…\"" : "\"");
}

// Why no cue of `list` can be shown: the first line that looks like a time line where its times
// cannot be read, else the first of what became of the cues that were read.
std::string WhyNoCue(std::string_view text, const CueList& list) {
  if (list.format != SubtitleFormat::microDvd) {
    LineCursor lines(text);
    std::string_view line;
    bool found = false;
    while (!found && lines.Next(line)) found = IsTimeLineShape(line);
    const TimeReading reading = found ? ReadTimeLine(line).reading : TimeReading::read;
    const FindingValues quoted{Quoted(line)};
    if (reading == TimeReading::malformed)
      return Sentence(FindingKind::timeLineUnread, 1, lines.Number(), quoted);
    if (reading == TimeReading::outOfRange)
      return Sentence(FindingKind::timeLineOutOfRange, 1, lines.Number(), quoted);
  }
  constexpr FindingKind dropped[] = {FindingKind::unreadableLine, FindingKind::outOfRange,
                                     FindingKind::emptyCue,       FindingKind::zeroLength,
                                     FindingKind::beforeZero,     FindingKind::hidden};
  const FindingKind* first = nullptr;
  for (const FindingKind& kind : dropped) {
    const Tally& tally = list.findings[kind];
    if (tally.count > 0 && (first == nullptr || tally.firstLine < list.findings[*first].firstLine))
      first = &kind;
  }
  return first == nullptr ? "" : Sentence(*first, list.findings[*first]);
}

bool RefuseNoShownCue(std::ostream& report, std::string_view name, std::string_view text,
                      const CueList& list) {
  const std::string why = WhyNoCue(text, list);
  if (why.empty()) return Refuse(report, name, FindingKind::noShownCue, {FormatName(list.format)});
  return Refuse(report, name, FindingKind::noShownCueBecause, {FormatName(list.format), why});
}

int ConvertBytes(std::string_view bytes, const ConvertRequest& request,
                 const Destination& destination, Findings& reported, std::ostream& report) {
  DecodedText decoded;
  DecodeFailure failure;
  if (!DecodeText(bytes, request.fromName, decoded, failure))
    return RefuseUndecoded(report, request.input, failure, request.fromName), 1;
  Conversion conversion;
  const Measuring measuring(conversion.measure, request.measureWidths);
  ConvertText(decoded.text, request, conversion);
  NoteDroppedNuls(decoded.decision.droppedNuls, conversion.list.findings);
  const CueList& list = conversion.list;
  if (list.format == SubtitleFormat::none && decoded.decision.droppedNuls.count > 0)
    return RefuseNotText(report, request.input, decoded.decision.droppedNuls), 1;
  if (list.format == SubtitleFormat::none)
    return Refuse(report, request.input, FindingKind::noSubtitleFormat), 1;
  const uint64_t entries = conversion.timeline.entryCount;
  if (entries > subtitleSlotCount && !request.allEntries)
    return RefuseTooMany(report, request.input, entries), 1;
  const WriteSource source{decoded.text, list, conversion.timeline};
  const WriteOutcome written =
      request.product == Product::sheet
          ? WriteSheet(source, NameOf(PathOf(request.input).filename()), destination, request.force,
                       request.allEntries)
          : WriteFile(source, destination, request.force, request.allEntries);
  switch (written.end) {
    case WriteEnd::written:
      break;
    case WriteEnd::noLines:
      return RefuseNoShownCue(report, request.input, decoded.text, list), 1;
    case WriteEnd::tooManyLines:
      return RefuseTooMany(report, request.input, written.lines), 1;
    case WriteEnd::failed:
      return Refuse(report, destination.output, written.reason), 1;
  }
  reported = Reported(list.findings, written.findings);
  Report(request, decoded, conversion, reported, written.lines, report);
  report << Sentence(FindingKind::wroteEntries, written.lines, 0, {{destination.output}}) << "\n";
  if (request.product == Product::readerFile)
    report << ReaderHint(destination.output, conversion.timeline.readerRate) << "\n";
  return 0;
}

}  // namespace

int RunConvert(const ConvertRequest& request, std::ostream& report) {
  InputBytes bytes;
  FindingKind reason{};
  if (!ReadInput(request.input, bytes, reason)) return Refuse(report, request.input, reason), 1;
  const std::string output = request.output.empty() ? DefaultOutputName(request) : request.output;
  if (!OutputAllowed(request, output, report)) return 1;
  Findings reported;
  return ConvertBytes(bytes.View(), request, {output, nullptr}, reported, report);
}

int ConvertInMemory(std::string_view bytes, const ConvertRequest& request, std::string& written,
                    Findings& found, std::ostream& report) {
  const std::string output = request.output.empty() ? "memory.sub" : request.output;
  found = {};
  return ConvertBytes(bytes, request, {output, &written}, found, report);
}

int ConvertInMemory(std::string_view bytes, const ConvertRequest& request, std::string& written,
                    std::ostream& report) {
  Findings found;
  return ConvertInMemory(bytes, request, written, found, report);
}
