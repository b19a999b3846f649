/*
 * Turns the lines of a subtitle file into cues and counts the lines it leaves out by kind.
 * DetectFormat picks the format from the first lines, and ParseCues then reads MicroDVD line by
 * line or sends SubRip and WebVTT through TimedReader, which walks the lines with one position,
 * `next`. Texts go into the single string parsed.texts and a cue keeps only its start and size
 * there, so the result can be moved without leaving dangling views. Times are milliseconds for the
 * timed formats and frames for MicroDVD; line numbers count from 1.
 */
#include "prep/cue_parsing.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "prep/cue_text.h"
#include "subtitles/number_syntax.h"

namespace {

constexpr std::string_view blanks = " \t";
constexpr std::string_view arrow = "-->";

bool IsBlank(std::string_view line) {
  return Trimmed(line).empty();
}

// False for empty text, which is how the callers reject a missing number such as the fraction in
// "5,".
bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Twelve digits are the limit. Even as hours turned into milliseconds they come to about 3.6e18,
// which fits in 64 bits. Since the digits are checked first, from_chars cannot fail here.
bool ParseWhole(std::string_view digits, int64_t& value) {
  if (!AllDigits(digits) || digits.size() > 12) return false;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return true;
}

// "ss", "ss,f", "ss.fff": milliseconds; fraction digits past the third are dropped.
bool ParseSeconds(std::string_view text, int64_t& milliseconds) {
  // npos is the largest value, so the minimum is whichever mark comes first, or npos when there is
  // none, and substr then takes the whole text.
  const size_t point = std::min(text.find(','), text.find('.'));
  int64_t seconds = 0;
  if (text.substr(0, point).size() > 2 || !ParseWhole(text.substr(0, point), seconds)) return false;
  milliseconds = seconds * 1000;
  if (point == std::string_view::npos) return true;
  const std::string_view fraction = text.substr(point + 1);
  if (!AllDigits(fraction)) return false;
  // Each digit counts by its place, so a short fraction is not read as a whole number: "1,5" gives
  // 1000 + 5 * 100 = 1500, and "1,2345" gives 1234.
  int scale = 100;
  for (size_t i = 0; i < fraction.size() && i < 3; ++i, scale /= 10)
    milliseconds += (fraction[i] - '0') * scale;
  return true;
}

// "00:01:02,500" or "100:01:02.500": hours of any width, then ":mm:ss" and three fraction
// digits, the shape nearly every time has, read directly.
bool ParseUsualTimestamp(std::string_view text, int64_t& milliseconds) {
  // The length of ":mm:ss,fff". Taking it from the end of the text leaves the hours free in width,
  // and at least one digit of them is required.
  constexpr size_t afterHours = 10;
  if (text.size() <= afterHours) return false;
  const std::string_view rest = text.substr(text.size() - afterHours);
  int64_t hours = 0;
  if (rest[0] != ':' || rest[3] != ':' || (rest[6] != ',' && rest[6] != '.') ||
      !ParseWhole(text.substr(0, text.size() - afterHours), hours))
    return false;
  // Unsigned, so a character below '0' wraps to a large number and the single test against 9
  // catches both sides.
  const auto digit = [rest](size_t at) { return static_cast<unsigned>(rest[at] - '0'); };
  for (size_t at : {1, 2, 4, 5, 7, 8, 9}) {
    if (digit(at) > 9) return false;
  }
  const auto pair = [digit](size_t at) { return digit(at) * 10 + digit(at + 1); };
  // "00:01:02,500" gives (1 * 60 + 2) * 1000 + 5 * 100 + 0 = 62500.
  milliseconds = ((hours * 60 + pair(1)) * 60 + pair(4)) * 1000 + digit(7) * 100 + pair(8);
  return true;
}

// "00:01:02,500", "01:02.5", "100:00:00.000", "00:00:01" as milliseconds; false otherwise.
bool ParseTimestamp(std::string_view text, int64_t& milliseconds) {
  text = Trimmed(text);
  if (ParseUsualTimestamp(text, milliseconds)) return true;
  // A leading minus always gets here, because the quick path wants nothing but digits for the
  // hours. "-00:00:01,000" gives -1000.
  const bool negative = text.starts_with('-');
  if (negative) text.remove_prefix(1);
  // Split from the right, so the hours may be absent, but one colon is required: a bare "12" is no
  // time. "01:02.5" gives 60000 + 2500 = 62500.
  const size_t lastColon = text.rfind(':');
  if (lastColon == std::string_view::npos) return false;
  int64_t seconds = 0, minutes = 0, hours = 0;
  if (!ParseSeconds(text.substr(lastColon + 1), seconds)) return false;
  const std::string_view front = text.substr(0, lastColon);
  const size_t hourColon = front.rfind(':');
  const std::string_view minuteText =
      hourColon == std::string_view::npos ? front : front.substr(hourColon + 1);
  if (minuteText.size() > 2 || !ParseWhole(minuteText, minutes)) return false;
  if (hourColon != std::string_view::npos && !ParseWhole(front.substr(0, hourColon), hours))
    return false;
  milliseconds = ((hours * 60 + minutes) * 60) * 1000 + seconds;
  if (negative) milliseconds = -milliseconds;
  return true;
}

// The start and end of a time line; what follows the end (cue settings, coordinates) is ignored.
bool ParseTimeLine(std::string_view line, int64_t& start, int64_t& end) {
  const size_t at = line.find(arrow);
  if (at == std::string_view::npos) return false;
  // Trimmed before the cut, or the blank after the arrow would end the text before the time
  // begins.
  std::string_view after = Trimmed(line.substr(at + arrow.size()));
  after = after.substr(0, std::min(after.find(' '), after.find('\t')));
  // All that stands before the arrow must be the time. `start` may already be set when the end
  // fails, so neither value counts unless the result is true.
  return ParseTimestamp(line.substr(0, at), start) && ParseTimestamp(after, end);
}

// "{a}{b}rest" with blanks allowed around the numbers and between the groups.
struct MicroDvdLine {
  std::string_view start, end, rest;
};

// "{ 10 } {20}Hello" gives "10", "20" and "Hello", as views into `line`. The groups are not
// checked to be numbers; that is left to ParseFrame.
bool SplitMicroDvd(std::string_view line, MicroDvdLine& parts) {
  line = Trimmed(line);
  const size_t firstClose = line.find('}');
  if (!line.starts_with('{') || firstClose == std::string_view::npos) return false;
  std::string_view rest = Trimmed(line.substr(firstClose + 1));
  const size_t secondClose = rest.find('}');
  if (!rest.starts_with('{') || secondClose == std::string_view::npos) return false;
  parts = {Trimmed(line.substr(1, firstClose - 1)), Trimmed(rest.substr(1, secondClose - 1)),
           rest.substr(secondClose + 1)};
  return true;
}

bool ParseFrame(std::string_view text, int64_t& frame) {
  int32_t value = 0;
  if (!ParseNumber(text, value)) return false;
  frame = value;
  return true;
}

std::string_view RateDigits(std::string_view text) {
  text = Trimmed(text);
  while (text.starts_with('}')) text.remove_prefix(1);
  return Trimmed(text);
}

// Frames 0 or 1 are not enough, as a film can open with text there: "{1}{1}25" is a header,
// "{1}{1}Hello" is a cue.
bool IsRateHeader(const MicroDvdLine& parts) {
  int64_t start = 0, end = 0;
  return ParseFrame(parts.start, start) && ParseFrame(parts.end, end) && start >= 0 && start <= 1 &&
         end >= 0 && end <= 1 && IsRateText(parts.rest);
}

// Adds the text's lines, split at "|", to `joined`.
void JoinAtBars(std::string_view text, CueText& joined, std::string& scratch) {
  // "a|b" adds "a" here and "b" after the loop, and a text without a bar is added whole. A cleaned
  // piece may lie in `scratch`, so it is added before the next one is made.
  for (size_t bar = text.find('|'); bar != std::string_view::npos; bar = text.find('|')) {
    joined.Add(PlainMicroDvdLine(text.substr(0, bar), scratch));
    text.remove_prefix(bar + 1);
  }
  joined.Add(PlainMicroDvdLine(text, scratch));
}

void ReadMicroDvdLine(std::string_view line, int number, ParsedCues& parsed, std::string& scratch) {
  MicroDvdLine parts;
  Cue cue{0, 0, 0, 0, number};
  if (IsBlank(line)) return parsed.drops.Add(Dropped::blankLine, number);
  if (!SplitMicroDvd(line, parts) || !ParseFrame(parts.start, cue.start) ||
      !ParseFrame(parts.end, cue.end))
    return parsed.drops.Add(Dropped::unreadableLine, number);
  // Accepted once and only before the first cue; a later "{1}{1}25" becomes a cue with the text
  // "25". A header always leaves headerRate non-empty, as IsRateText requires digits.
  if (parsed.cues.empty() && parsed.headerRate.empty() && IsRateHeader(parts)) {
    parsed.headerRate = RateDigits(parts.rest);
    return parsed.drops.Add(Dropped::rateHeader, number);
  }
  CueText text{parsed.texts};
  JoinAtBars(parts.rest, text, scratch);
  cue.textStart = text.start;
  cue.textSize = text.Size();
  // A cue without text is kept here with size 0; the converter is what drops and counts it.
  parsed.cues.push_back(cue);
}

// Which lines are time lines, found once, since the walk asks about most lines more than once;
// their times are read again as each cue is, which keeps no table of them.
struct TimeLines {
  std::vector<bool> at;
  size_t count = 0;
};

TimeLines FindTimeLines(const SourceLines& lines) {
  TimeLines found{std::vector<bool>(lines.size())};
  for (size_t i = 0; i < lines.size(); ++i) {
    int64_t start = 0, end = 0;
    if (!ParseTimeLine(lines[i], start, end)) continue;
    found.at[i] = true;
    ++found.count;
  }
  return found;
}

// SubRip and WebVTT: a walk over the lines, block by block.
struct TimedReader {
  const SourceLines& lines;
  bool webVtt;
  ParsedCues& parsed;
  // Members are initialized in the order they are declared, so this must stay below `lines`, which
  // it reads.
  const TimeLines timeLines = FindTimeLines(lines);
  size_t next = 0;
  std::string scratch = {};  // for lines whose styling is removed

  bool IsTimeLine(size_t at) const { return timeLines.at[at]; }

  bool AtEnd() const { return next >= lines.size(); }
  std::string_view Current() const { return lines[next]; }
  int CurrentNumber() const { return static_cast<int>(next) + 1; }

  // The first non-blank line from `from` on is a time line; with `directly`, `from` itself.
  bool TimeLineFollows(size_t from, bool directly) const {
    while (!directly && from < lines.size() && IsBlank(lines[from])) ++from;
    return from < lines.size() && IsTimeLine(from);
  }

  // A cue number, or in WebVTT any cue identifier, stands before its time line.
  bool IsCueNumber(size_t at) const {
    // WebVTT takes any line directly above a time line. SubRip wants digits but lets blank lines
    // come between: a spoken "1984", then a blank line, "8" and a time line stays text, because
    // the first line that is not blank is "8".
    if (webVtt) return TimeLineFollows(at + 1, true);
    return AllDigits(Trimmed(lines[at])) && TimeLineFollows(at + 1, false);
  }

  bool IsBlockStart(std::string_view line) const {
    for (std::string_view keyword : {"NOTE", "STYLE", "REGION"}) {
      // A blank must follow the keyword, so "NOTES" starts no block. The index is in range, since
      // a line equal to the keyword has already matched.
      if (line == keyword || (line.starts_with(keyword) &&
                              blanks.find(line[keyword.size()]) != std::string_view::npos))
        return true;
    }
    return false;
  }

  void DropBlock(Dropped kind) {
    // Stops at the blank line without taking it, so ReadLine counts that one. On a blank line it
    // does nothing.
    for (; !AtEnd() && !IsBlank(Current()); ++next) parsed.drops.Add(kind, CurrentNumber());
  }

  // A number or time line ends the text even without a blank line before it, so files that lack
  // the separating lines still come apart into cues.
  bool EndsCueText(size_t at) const {
    return IsBlank(lines[at]) || IsTimeLine(at) || IsCueNumber(at);
  }

  std::string_view PlainLine(std::string_view line) {
    return webVtt ? PlainWebVttLine(line, scratch) : PlainSubRipLine(line, scratch);
  }

  void ReadCue() {
    Cue cue{0, 0, 0, 0, CurrentNumber()};
    // The result needs no test: FindTimeLines accepted this very line with the same function.
    ParseTimeLine(Current(), cue.start, cue.end);
    CueText text{parsed.texts};
    // Leaves `next` on the line that ended the text, for ReadLine to sort out.
    for (++next; !AtEnd() && !EndsCueText(next); ++next) text.Add(PlainLine(Current()));
    cue.textStart = text.start;
    cue.textSize = text.Size();
    parsed.cues.push_back(cue);
  }

  void ReadLine() {
    const std::string_view text = Current();
    const int number = CurrentNumber();
    if (IsBlank(text)) {
      parsed.drops.Add(Dropped::blankLine, number);
    } else if (IsTimeLine(next)) {
      // ReadCue and DropBlock move `next` themselves, so these branches return before the step at
      // the end; going on would skip a line.
      return ReadCue();
    } else if (IsCueNumber(next)) {
      // Asked before IsBlockStart, so a "NOTE" directly above a time line counts as that cue's
      // identifier.
      parsed.drops.Add(Dropped::cueNumber, number);
    } else if (webVtt && IsBlockStart(text)) {
      return DropBlock(Dropped::webVttBlock);
    } else {
      // The same stray line is a header before the first cue and unreadable after it.
      parsed.drops.Add(parsed.cues.empty() ? Dropped::headerLine : Dropped::unreadableLine, number);
    }
    ++next;
  }

  void Read() {
    // An upper bound, since a time line inside a dropped block makes no cue.
    parsed.cues.reserve(timeLines.count);
    if (webVtt) DropBlock(Dropped::headerLine);  // "WEBVTT" and the header lines below it
    while (!AtEnd()) ReadLine();
  }
};

}  // namespace

const char* FormatName(SubtitleFormat format) {
  switch (format) {
    case SubtitleFormat::subRip:
      return "SubRip";
    case SubtitleFormat::webVtt:
      return "WebVTT";
    case SubtitleFormat::microDvd:
      return "MicroDVD";
    case SubtitleFormat::unknown:
      break;
  }
  return "unknown";
}

void Drops::Add(Dropped kind, int line) {
  DropCount& drop = kinds[static_cast<size_t>(kind)];
  if (drop.count++ == 0) drop.firstLine = line;
}

// "23.976" and "23,976" pass; "25." and ".5" do not, since digits must stand on both sides of the
// mark.
bool IsRateText(std::string_view text) {
  text = RateDigits(text);
  const size_t point = text.find_first_of(".,");
  return AllDigits(text.substr(0, point)) &&
         (point == std::string_view::npos || AllDigits(text.substr(point + 1)));
}

// Rounds to the nearest whole rate: "29.97" gives 30 and "23,976" gives 24. Text that is no rate,
// or a result outside 1 to 30 such as "60", gives 0.
int32_t WholeRate(std::string_view text) {
  if (!IsRateText(text)) return 0;
  std::string rate(RateDigits(text));
  std::replace(rate.begin(), rate.end(), ',', '.');
  const auto whole = static_cast<int32_t>(std::lround(std::strtod(rate.c_str(), nullptr)));
  return whole >= 1 && whole <= 30 ? whole : 0;
}

SubtitleFormat DetectFormat(const SourceLines& lines) {
  // Only the first line that is not blank can name WebVTT. A file without that line is judged by
  // its times and read as SubRip.
  for (const std::string_view line : lines) {
    if (IsBlank(line)) continue;
    if (line.starts_with("WEBVTT")) return SubtitleFormat::webVtt;
    break;
  }
  // The first lines tell; a whole film's file need not be read twice for it.
  constexpr size_t telling = 2000;
  size_t timeLines = 0, microDvdLines = 0;
  for (size_t i = 0; i < lines.size() && i < telling; ++i) {
    MicroDvdLine parts;
    int64_t start = 0, end = 0;
    if (ParseTimeLine(lines[i], start, end)) ++timeLines;
    if (SplitMicroDvd(lines[i], parts)) ++microDvdLines;
  }
  if (timeLines == 0 && microDvdLines == 0) return SubtitleFormat::unknown;
  // The more frequent shape wins and a tie goes to SubRip, so a few texts that begin with "{…}{…}"
  // do not turn a timed file into MicroDVD.
  return timeLines >= microDvdLines ? SubtitleFormat::subRip : SubtitleFormat::microDvd;
}

ParsedCues ParseCues(const SourceLines& lines, SubtitleFormat format) {
  ParsedCues parsed;
  parsed.format = format;
  // The texts are never longer than the lines they come from.
  size_t textBytes = 0;
  // One byte more for each line leaves room for what joins the lines of a cue.
  for (const std::string_view line : lines) textBytes += line.size() + 1;
  parsed.texts.reserve(textBytes);
  if (format == SubtitleFormat::microDvd) {
    std::string scratch;
    for (size_t i = 0; i < lines.size(); ++i)
      ReadMicroDvdLine(lines[i], static_cast<int>(i) + 1, parsed, scratch);
  } else if (format != SubtitleFormat::unknown) {
    // The reader lives for this statement only and fills `parsed` through its reference. An
    // unknown format reaches neither branch and returns no cues and no drops.
    TimedReader{lines, format == SubtitleFormat::webVtt, parsed}.Read();
  }
  return parsed;
}
