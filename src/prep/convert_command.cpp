#include "prep/convert_command.h"

#include <filesystem>
#include <span>
#include <system_error>

#include "platform/common/terminal_text.h"
#include "platform/output_file.h"
#include "prep/cue_readers.h"
#include "prep/cue_text.h"
#include "prep/entry_writer.h"
#include "prep/file_path.h"
#include "prep/input_file.h"
#include "prep/name_advice.h"
#include "prep/sheet_writer.h"
#include "prep/source_lines.h"
#include "prep/text_decoding.h"
#include "prep/workers.h"
#include "subtitles/subtitle_table.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view program = "kestrova-prep: ";

// The result is false so that a bool check can return the call directly; functions with an exit
// code write `Refuse(...), 1`, which prints first and then yields the 1.
bool Refuse(std::ostream& report, std::string_view name, std::string_view why) {
  report << program << Escaped(name) << ": " << why << "\n";
  return false;
}

// The output may be written: the reader would open its name, it is not the input and, unless
// forced, does not exist yet.
bool OutputAllowed(const ConvertRequest& request, const std::string& output, std::ostream& report) {
  const std::string nameFailure =
      request.product == Product::readerFile ? NameTestFailure(output) : "";
  if (!nameFailure.empty())
    return Refuse(
        report, output,
        "the reader would refuse this name: " + nameFailure + "; name the output with -o");
  std::error_code code;
  if (fs::equivalent(PathOf(request.input), PathOf(output), code))
    return Refuse(report, output, "is the input, which is never changed; name another with -o");
  if (OutputNameTaken(output) && !request.force)
    return Refuse(report, output, "exists already; --force replaces it");
  return true;
}

// The cast is needed because isalnum is undefined for negative values, which bytes above 127 are
// where char is signed.
bool ShellSafe(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 ||
         std::string_view("._-/+,:@%").find(c) != std::string_view::npos;
}

// The input's name with its extension replaced by ".sub", or "-fixed.sub" in place of a ".sub"
// of its own.
std::string DefaultOutputName(std::string_view input) {
  // "film.srt" gives "film.sub", and "film.SUB" gives "film-fixed.sub", as the extension is
  // compared in lower case. Without the suffix a ".sub" input would be its own output.
  fs::path path = PathOf(input);
  std::string extension = NameOf(path.extension());
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == ".sub") {
    path.replace_extension();
    return NameOf(path) + "-fixed.sub";
  }
  return NameOf(path.replace_extension(".sub"));
}

std::string DefaultOutputName(const ConvertRequest& request) {
  if (request.product == Product::sheet) return request.input + ".sheet.html";
  return DefaultOutputName(request.input);
}

// The command line that starts the reader on `file` at `frameRate`, quoted for a shell.
std::string ReaderCommand(std::string_view file, int32_t frameRate) {
  std::string quoted;
  // The first character outside the safe set has the whole name quoted from its beginning, and the
  // loop ends. Within single quotes an apostrophe must close, escape and reopen them: it's.sub
  // becomes 'it'\''s.sub'. A name of safe characters leaves `quoted` empty and is used as it is.
  for (char c : file) {
    if (!ShellSafe(c)) {
      quoted = "'";
      for (char d : file) quoted += d == '\'' ? std::string("'\\''") : std::string(1, d);
      quoted += "'";
      break;
    }
  }
  return "kestrova " + Escaped(quoted.empty() ? std::string(file) : quoted) + " " +
         std::to_string(frameRate);
}

// A file with NUL bytes that is not text without them either, or is text of no subtitle format:
// a binary file, told by where its first NUL byte is.
std::string NotTextReason(const NulBytes& nuls) {
  if (nuls.count == 0) return "not a text file";
  return "not a text file: it holds NUL bytes, the first at offset " +
         std::to_string(nuls.firstOffset) + ", line " + std::to_string(nuls.firstLine);
}

std::string DecodeFailureReason(const DecodeFailure& failure, std::string_view fromName) {
  switch (failure.kind) {
    case DecodeFailureKind::unknownName:
      return "--from " + Escaped(fromName) +
             " names no encoding that kestrova-prep reads (try CP1250, CP1252, GBK, UTF-16LE)";
    case DecodeFailureKind::notText:
      return NotTextReason(failure.nuls);
    case DecodeFailureKind::invalidBytes:
      break;
  }
  return "the byte at offset " + std::to_string(failure.offset) + " cannot be read as " +
         std::string(EncodingName(failure.encoding)) + "; name the encoding with --from";
}

std::string DescribeEncoding(const EncodingDecision& decision) {
  std::string text(EncodingName(decision.encoding));
  switch (decision.basis) {
    case EncodingBasis::byteOrderMark:
      text += " (by its byte-order mark)";
      break;
    case EncodingBasis::validUtf8:
      break;
    case EncodingBasis::bytePattern:
      text += " (by the pattern of its bytes)";
      break;
    case EncodingBasis::named:
      text += " (as given)";
      break;
    case EncodingBasis::guessed:
      text += " (guessed";
      if (decision.thinEvidence)
        text += " on thin evidence: \"" + Escaped(decision.evidence) + "\"; read as " +
                std::string(EncodingName(decision.runnerUp)) + " it would be \"" +
                Escaped(decision.runnerUpEvidence) + "\"; --from " +
                std::string(FromName(decision.runnerUp)) + " reads it so";
      text += ")";
      break;
  }
  return text;
}

void NoteDroppedNuls(const NulBytes& nuls, Findings& findings) {
  if (nuls.count == 0) return;
  Tally& tally = findings.Add(FindingKind::nulByte, nuls.firstLine);
  tally.count = nuls.count;
  tally.a = std::to_string(nuls.firstOffset);
}

// `plain` is the caller's buffer, handed in so that a loop over many cues can reuse its storage.
uint8_t CountDisplayLines(std::string_view text, const Conversion& conversion, const Cue& cue,
                          std::string& plain) {
  PlainLines(text.substr(cue.textOffset, cue.textSize), conversion.list.format, plain);
  return DisplayLinesOf(plain, conversion.measure);
}

// Hands what the request asks for to `write` in blocks: the reader's lines, or the sheet of them.
bool WriteProduct(const ConvertRequest& request, const WriteSource& source,
                  const std::function<bool(std::string_view)>& write, uint64_t& lines,
                  Findings& findings) {
  if (request.product == Product::sheet)
    return WriteSheet(source, NameOf(PathOf(request.input).filename()), write, lines, &findings);
  return WriteEntries(source, write, lines, &findings);
}

bool Write(const std::string& output, const ConvertRequest& request, const WriteSource& source,
           Findings& findings, uint64_t& lines, std::string& reason) {
  if (!OutputOpen(output, reason)) return false;
  const auto write = [&reason](std::string_view block) { return OutputWrite(block, reason); };
  if (!WriteProduct(request, source, write, lines, findings)) {
    OutputDiscard();
    return false;
  }
  switch (OutputFinish(request.force, reason)) {
    case OutputEnd::written:
      return true;
    case OutputEnd::exists:
      reason = "was created by someone else while this was written; --force replaces it";
      return false;
    case OutputEnd::failed:
      break;
  }
  return false;
}

}  // namespace

// The cues hold offsets into `text`, so it must stay alive and unchanged for as long as they are
// used. A face for measuring has to be opened in conversion.measure before this call, as
// ConvertBytes does.
void ConvertText(std::string_view text, const TimingOptions& timing, Conversion& conversion) {
  constexpr size_t leastCuesShared = 16384;
  conversion.list = ReadCues(text, DecideFormat(text));
  std::vector<Cue>& cues = conversion.list.cues;
  // Each share changes only the cues in its own range, from `from` up to but not including `to`,
  // and has its own buffer, so the shares do not write to common data.
  InShares(cues.size(), leastCuesShared, [&](size_t from, size_t to) {
    std::string plain;
    for (Cue& cue : std::span(cues).subspan(from, to - from)) {
      // Where ShowsText holds, the count is put off: the cue is marked linesUncounted, and the
      // callback given to BuildTimeline can count it when asked.
      cue.displayLines =
          ShowsText(text.substr(cue.textOffset, cue.textSize), conversion.list.format)
              ? linesUncounted
              : CountDisplayLines(text, conversion, cue, plain);
    }
  });
  // One buffer serves all calls of the callback below, so those calls must not overlap.
  std::string plain;
  conversion.timeline = BuildTimeline(conversion.list, timing, [&](const Cue& cue) {
    return CountDisplayLines(text, conversion, cue, plain);
  });
}

namespace {

// Where the lines go: the output file, or a string.
struct Destination {
  // A reference, so the caller's name must outlive the Destination.
  const std::string& output;
  // Null selects the output file.
  std::string* memory;
};

bool WriteTo(const Destination& destination, const ConvertRequest& request,
             const WriteSource& source, Findings& findings, uint64_t& lines, std::string& reason) {
  if (destination.memory == nullptr)
    return Write(destination.output, request, source, findings, lines, reason);
  destination.memory->clear();
  return WriteProduct(
      request, source,
      [&destination](std::string_view block) {
        *destination.memory += block;
        return true;
      },
      lines, findings);
}

void Report(const ConvertRequest& request, const DecodedText& decoded, const Conversion& conversion,
            const Findings& written, uint64_t lines, std::ostream& report) {
  const CueList& list = conversion.list;
  report << Escaped(request.input) << ": ";
  // Reached only with --all-entries, since ConvertBytes refuses such a count otherwise.
  if (lines > subtitleSlotCount)
    report << lines << " entries, of which the reader reads only the first " << subtitleSlotCount
           << "; ";
  report << FormatName(list.format) << ", " << DescribeEncoding(decoded.decision) << ", line ends "
         << LineEndsName(list.lineEnds) << "\n";
  for (const std::string& line : conversion.timeline.timing) report << "  " << line << "\n";
  for (size_t kind = 0; kind < findingKinds; ++kind) {
    const auto findingKind = static_cast<FindingKind>(kind);
    const Tally& found = list.findings[findingKind];
    // A kind can be found while reading and again while writing. The tally from reading wins and
    // the two are not added up, so a kind gets one sentence at most.
    const Tally& tally = found.count > 0 ? found : written[findingKind];
    if (tally.count > 0) report << "  " << Sentence(findingKind, tally) << "\n";
  }
}

// The reader's face, open for measuring while a conversion runs and closed on every way out of
// it, refusals included: left open, the next conversion's fonts and fontconfig's state would be
// set up over it.
class Measuring {
 public:
  // The destructor stops measuring even when `wanted` is false and nothing was started.
  Measuring(LineMeasure& measure, bool wanted) : measure_(measure) {
    if (wanted) StartMeasuring(measure_);
  }
  ~Measuring() { StopMeasuring(measure_); }
  // A copy would stop the same measure a second time.
  Measuring(const Measuring&) = delete;
  Measuring& operator=(const Measuring&) = delete;

 private:
  LineMeasure& measure_;
};

int ConvertBytes(std::string_view bytes, const ConvertRequest& request,
                 const Destination& destination, std::ostream& report) {
  DecodedText decoded;
  DecodeFailure failure;
  if (!DecodeText(bytes, request.fromName, decoded, failure))
    return Refuse(report, request.input, DecodeFailureReason(failure, request.fromName)), 1;
  Conversion conversion;
  const Measuring measuring(conversion.measure, request.measureWidths);
  ConvertText(decoded.text, request.timing, conversion);
  NoteDroppedNuls(decoded.decision.droppedNuls, conversion.list.findings);
  const CueList& list = conversion.list;
  if (list.format == SubtitleFormat::none && decoded.decision.droppedNuls.count > 0)
    return Refuse(report, request.input, NotTextReason(decoded.decision.droppedNuls)), 1;
  if (list.format == SubtitleFormat::none)
    return Refuse(report, request.input,
                  "no subtitle found: no line holds a SubRip or WebVTT time \"… --> …\" or a "
                  "MicroDVD \"{…}{…}\""),
           1;
  const WriteSource source{decoded.text, list, conversion.timeline, conversion.measure};
  uint64_t lines = 0;
  // Small enough for the reader: counted first, so that nothing is written in vain.
  if (conversion.timeline.entries.size() <= subtitleSlotCount)
    WriteEntries(source, nullptr, lines, nullptr);
  else
    lines = conversion.timeline.entries.size();
  if (lines == 0)
    return Refuse(report, request.input,
                  "no subtitle found: the " + std::string(FormatName(list.format)) +
                      " file holds no cue with text and time that the reader can show"),
           1;
  if (lines > subtitleSlotCount && !request.allEntries)
    return Refuse(report, request.input,
                  Counted(lines, "entry", "entries") + ", more than the " +
                      std::to_string(subtitleSlotCount) +
                      " the reader reads: nothing written; --all-entries writes them all"),
           1;
  Findings written;
  std::string reason;
  if (!WriteTo(destination, request, source, written, lines, reason))
    return Refuse(report, destination.output, reason), 1;
  Report(request, decoded, conversion, written, lines, report);
  report << "wrote " << Escaped(destination.output) << ": " << Counted(lines, "entry", "entries")
         << "\n";
  if (request.product == Product::readerFile)
    report << ReaderCommand(destination.output, conversion.timeline.readerRate) << "\n";
  return 0;
}

}  // namespace

int RunConvert(const ConvertRequest& request, std::ostream& report) {
  InputBytes bytes;
  std::string reason;
  if (!ReadInput(request.input, bytes, reason)) return Refuse(report, request.input, reason), 1;
  const std::string output = request.output.empty() ? DefaultOutputName(request) : request.output;
  if (!OutputAllowed(request, output, report)) return 1;
  return ConvertBytes(bytes.View(), request, {output, nullptr}, report);
}

int ConvertInMemory(std::string_view bytes, const ConvertRequest& request, std::string& written,
                    std::ostream& report) {
  // The name serves the messages and the reader's command only. OutputAllowed is not asked and
  // request.force has no effect, as no file is opened.
  const std::string output = request.output.empty() ? "memory.sub" : request.output;
  return ConvertBytes(bytes, request, {output, &written}, report);
}
