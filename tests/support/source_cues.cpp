#include "support/source_cues.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <string>

#include "platform/common/utf8.h"

namespace viewer {
namespace {

// ---- Lines and numbers -----------------------------------------------------------------------

// The lines of `text`, ended by LF, CR LF or a lone CR.
std::vector<std::string_view> LinesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = std::min(text.find_first_of("\r\n"), text.size());
    lines.push_back(text.substr(0, end));
    const bool crLf = text.substr(end).starts_with("\r\n");
    text.remove_prefix(std::min(text.size(), end + (crLf ? 2 : 1)));
  }
  return lines;
}

bool IsBlankByte(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlankByte(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlankByte(text.back())) text.remove_suffix(1);
  return text;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// 1 to `most` decimal digits and nothing else.
bool IsNumeral(std::string_view text, size_t most) {
  return !text.empty() && text.size() <= most && std::all_of(text.begin(), text.end(), IsDigit);
}

// The value of 1 to `most` decimal digits, `most` at most 18 so that it fits.
bool ReadDigits(std::string_view text, size_t most, int64_t& value) {
  if (!IsNumeral(text, most)) return false;
  value = 0;
  for (const char c : text) value = value * 10 + (c - '0');
  return true;
}

// `numerator` / `denominator` rounded to the nearest, halves away from 0.
int64_t Rounded(__int128 numerator, __int128 denominator) {
  const __int128 half = denominator / 2;
  return static_cast<int64_t>(numerator >= 0 ? (numerator + half) / denominator
                                             : -((-numerator + half) / denominator));
}

// ---- SubRip and WebVTT times -----------------------------------------------------------------

// Hours of more digits than this are no time a film has.
constexpr size_t mostHourDigits = 9;

// Minutes or seconds: one or two digits, below 60.
bool ReadSixtieths(std::string_view text, int64_t& value) {
  return ReadDigits(text, 2, value) && value < 60;
}

// "[-][H:]MM:SS", with "," or "." and fraction digits after it, as ms.
bool ReadTime(std::string_view text, int64_t& ms) {
  const bool negative = text.starts_with('-');
  if (negative) text.remove_prefix(1);
  const size_t point = std::min(text.find_first_of(",."), text.size());
  int64_t thousandths = 0;
  if (point < text.size()) {
    const std::string_view digits = text.substr(point + 1);
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), IsDigit)) return false;
    std::string first(digits.substr(0, 3));
    first.resize(3, '0');
    ReadDigits(first, 3, thousandths);
  }
  const std::string_view clock = text.substr(0, point);
  const size_t lastColon = clock.rfind(':');
  if (lastColon == std::string_view::npos) return false;
  const std::string_view front = clock.substr(0, lastColon);
  const size_t hoursColon = front.rfind(':');
  int64_t hours = 0, minutes = 0, seconds = 0;
  const bool hoursRead = hoursColon == std::string_view::npos ||
                         ReadDigits(front.substr(0, hoursColon), mostHourDigits, hours);
  const std::string_view minuteDigits =
      hoursColon == std::string_view::npos ? front : front.substr(hoursColon + 1);
  if (!hoursRead || !ReadSixtieths(minuteDigits, minutes) ||
      !ReadSixtieths(clock.substr(lastColon + 1), seconds))
    return false;
  ms = ((hours * 60 + minutes) * 60 + seconds) * 1000 + thousandths;
  if (negative) ms = -ms;
  return true;
}

// Written in the characters of a time, a colon among them, whether or not it is one.
bool LooksLikeTime(std::string_view text) {
  return text.find(':') != std::string_view::npos &&
         text.find_first_not_of("0123456789:.,-") == std::string_view::npos;
}

// A line with "-->" is a time line when both its times read; one whose times are written in the
// characters of times but do not read is doubtful; any other is text.
enum class TimeLineReading { text, read, doubtful };

// "START --> END", anything after END past a blank.
TimeLineReading ReadTimeLine(std::string_view line, SourceCue& cue) {
  constexpr std::string_view arrow = "-->";
  const size_t at = line.find(arrow);
  if (at == std::string_view::npos) return TimeLineReading::text;
  const std::string_view start = Trim(line.substr(0, at));
  std::string_view end = Trim(line.substr(at + arrow.size()));
  end = end.substr(0, std::min(end.find_first_of(" \t"), end.size()));
  if (ReadTime(start, cue.startMs) && ReadTime(end, cue.endMs)) return TimeLineReading::read;
  return LooksLikeTime(start) && LooksLikeTime(end) ? TimeLineReading::doubtful
                                                    : TimeLineReading::text;
}

// ---- Text as a viewer sees it ----------------------------------------------------------------

enum class Styling { subRip, webVtt, microDvd };

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Where `closer` next stands at or after a place in a line, searched for once until it is passed.
class Closer {
 public:
  Closer(std::string_view line, char closer) : line_(line), closer_(closer) {}
  size_t From(size_t place) {
    if (!searched_ || known_ < place) known_ = line_.find(closer_, place);
    searched_ = true;
    return known_;
  }

 private:
  std::string_view line_;
  char closer_;
  size_t known_ = 0;
  bool searched_ = false;
};

// How many bytes of `line` from `i` are a tag or style code, for `styling`; 0 for none.
size_t TagLength(std::string_view line, size_t i, Styling styling, Closer& angle, Closer& brace) {
  const std::string_view rest = line.substr(i);
  const char next = rest.size() > 1 ? rest[1] : '\0';
  const bool angleTag = rest.starts_with('<') && styling != Styling::microDvd &&
                        (IsLetter(next) || IsDigit(next) || next == '/');
  const bool braceTag =
      rest.starts_with('{') &&
      (styling == Styling::subRip     ? next == '\\'
       : styling == Styling::microDvd ? IsLetter(next) && rest.size() > 2 && rest[2] == ':'
                                      : false);
  const size_t close = angleTag ? angle.From(i) : braceTag ? brace.From(i) : std::string_view::npos;
  return close == std::string_view::npos ? 0 : close - i + 1;
}

// WebVTT's "&amp;", "&#233;", "&#x263A;" at `line[i]`: the character it stands for appended,
// its length returned; 0 for none.
size_t EntityLength(std::string_view line, size_t i, std::string& out) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 8> named = {
      {{"amp", "&"},
       {"lt", "<"},
       {"gt", ">"},
       {"quot", "\""},
       {"apos", "'"},
       {"nbsp", "\xC2\xA0"},
       {"lrm", ""},
       {"rlm", ""}}};
  const size_t semicolon = line.find(';', i);
  if (semicolon == std::string_view::npos || semicolon - i > 10) return 0;
  const std::string_view name = line.substr(i + 1, semicolon - i - 1);
  for (const auto& [entity, text] : named) {
    if (name != entity) continue;
    out += text;
    return semicolon - i + 1;
  }
  if (!name.starts_with('#')) return 0;
  const bool hex = name.starts_with("#x") || name.starts_with("#X");
  const std::string_view digits = name.substr(hex ? 2 : 1);
  if (digits.empty() || digits.size() > 7) return 0;
  uint32_t code = 0;
  for (const char c : digits) {
    const size_t digit =
        std::string_view("0123456789abcdef").find(hex ? static_cast<char>(c | 0x20) : c);
    if (digit == std::string_view::npos || digit >= (hex ? 16u : 10u)) return 0;
    code = code * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
  }
  // A control character shows nothing; a number that names no character shows as U+FFFD.
  const bool control = code < 0x20 || (code >= 0x7F && code < 0xA0);
  const bool noCharacter = (code >= 0xD800 && code <= 0xDFFF) ||
                           (code >= 0xFDD0 && code <= 0xFDEF) || (code & 0xFFFE) == 0xFFFE ||
                           code > 0x10FFFF;
  if (!control) AppendUtf8(out, noCharacter ? 0xFFFD : code);
  return semicolon - i + 1;
}

// One line of a cue's text without its tags, style codes and control characters (a tab is a
// blank), trimmed; a MicroDVD line's leading "/" (italics) dropped.
std::string PlainLine(std::string_view line, Styling styling) {
  std::string out;
  Closer angle(line, '>'), brace(line, '}');
  size_t rubyEnd = 0;
  for (size_t i = 0; i < line.size();) {
    const auto byte = static_cast<uint8_t>(line[i]);
    if (styling == Styling::webVtt && line.substr(i).starts_with("<rt>")) {
      // Ruby text, the reading set above the characters, is not shown below them.
      if (rubyEnd <= i) rubyEnd = std::min(line.find("</rt>", i), line.size());
      i = std::min(rubyEnd + 5, line.size());
      continue;
    }
    const size_t tag = TagLength(line, i, styling, angle, brace);
    const size_t entity =
        styling == Styling::webVtt && byte == '&' ? EntityLength(line, i, out) : 0;
    if (tag > 0 || entity > 0) {
      i += tag + entity;
    } else if (byte == 0xC2 && i + 1 < line.size() && static_cast<uint8_t>(line[i + 1]) < 0xA0) {
      i += 2;  // a C1 control
    } else {
      if (byte == '\t') out += ' ';
      if (byte >= 0x20 && byte != 0x7F) out += line[i];
      ++i;
    }
  }
  std::string_view kept = Trim(out);
  if (styling == Styling::microDvd && kept.starts_with('/')) kept = Trim(kept.substr(1));
  return std::string(kept);
}

// The text of a cue's lines: each plain, the empty ones dropped, joined by "|"; a bar inside a
// line is the broken bar that the reader draws for it.
std::string CueText(const std::vector<std::string_view>& lines, Styling styling) {
  std::string text;
  for (const std::string_view line : lines) {
    const std::string plain = PlainLine(line, styling);
    if (plain.empty()) continue;
    if (!text.empty()) text += '|';
    for (const char c : plain) {
      if (c == '|')
        text += "\xC2\xA6";
      else
        text += c;
    }
  }
  return text;
}

// ---- SubRip and WebVTT -----------------------------------------------------------------------

void ReadTimedCues(const std::vector<std::string_view>& lines, Styling styling, SourceFile& file) {
  SourceCue cue{};
  std::vector<std::string_view> text;
  bool open = false;
  const auto close = [&] {
    if (open) file.cues.push_back({cue.startMs, cue.endMs, CueText(text, styling)});
    open = false;
    text.clear();
  };
  for (const std::string_view line : lines) {
    SourceCue times{};
    const TimeLineReading reading = ReadTimeLine(line, times);
    if (reading == TimeLineReading::read) {
      if (styling == Styling::subRip && !text.empty() && IsNumeral(Trim(text.back()), 20))
        text.pop_back();
      close();
      cue = times;
      open = true;
      continue;
    }
    if (reading == TimeLineReading::doubtful) ++file.doubtfulLines;
    if (Trim(line).empty())
      close();
    else if (open)
      text.push_back(line);
  }
  close();
}

// ---- MicroDVD --------------------------------------------------------------------------------

struct Groups {
  std::string_view start, end, rest;
};

// Takes "{…}" from the front of `line`, blanks allowed before it: what it holds, trimmed.
bool TakeGroup(std::string_view& line, std::string_view& group) {
  line = Trim(line);
  const size_t close = line.find('}');
  if (!line.starts_with('{') || close == std::string_view::npos) return false;
  group = Trim(line.substr(1, close - 1));
  line.remove_prefix(close + 1);
  return true;
}

// "{start}{end}rest".
bool SplitGroups(std::string_view line, Groups& groups) {
  if (!TakeGroup(line, groups.start) || !TakeGroup(line, groups.end)) return false;
  groups.rest = line;
  return true;
}

// How a MicroDVD group reads as a frame: a decimal number, maybe with a sign; doubtful where it
// may be a number all the same, written in another notation ("$1F", "0x1F", "%101", "&17") or in
// more digits than the viewer reads ("0000000000000000088"); else no frame.
enum class FrameReading { read, none, doubtful };

FrameReading ReadFrame(std::string_view text, int64_t& frame) {
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  constexpr size_t mostFrameDigits = 15;
  if (ReadDigits(text, mostFrameDigits, frame)) {
    if (negative) frame = -frame;
    return FrameReading::read;
  }
  const bool otherNotation = text.starts_with('$') || text.starts_with('%') ||
                             text.starts_with('&') || text.starts_with("0x") ||
                             text.starts_with("0X");
  const bool allDigits = !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
  return otherNotation || allDigits ? FrameReading::doubtful : FrameReading::none;
}

struct Rate {
  int64_t frames;
  int64_t seconds;
};

// A rate as a header names it: whole, with one decimal (12.5), or an NTSC rate as written.
bool ReadRate(std::string_view text, Rate& rate) {
  static constexpr std::array<std::pair<std::string_view, Rate>, 6> ntsc = {
      {{"23.976", {24000, 1001}},
       {"23.98", {24000, 1001}},
       {"29.97", {30000, 1001}},
       {"47.952", {48000, 1001}},
       {"59.94", {60000, 1001}},
       {"119.88", {120000, 1001}}}};
  for (const auto& [name, named] : ntsc)
    if (text == name) return rate = named, true;
  const size_t point = std::min(text.find_first_of(".,"), text.size());
  int64_t whole = 0, tenths = 0;
  const bool tenth = point + 2 == text.size() && ReadDigits(text.substr(point + 1), 1, tenths);
  if (!ReadDigits(text.substr(0, point), 4, whole) || (point < text.size() && !tenth)) return false;
  const Rate read = tenth ? Rate{whole * 10 + tenths, 10} : Rate{whole, 1};
  constexpr int64_t fastestFilm = 1000;
  if (read.frames <= 0 || read.frames > fastestFilm * read.seconds) return false;
  rate = read;
  return true;
}

// The rate named by "{1}{1}25" (frames 0 or 1, stray "}" allowed before the rate) heading the
// file: the text after the groups where it is written in digits and points.
bool HeaderRateText(int64_t start, int64_t end, std::string_view rest, std::string_view& rate) {
  rest = Trim(rest);
  while (rest.starts_with('}')) rest.remove_prefix(1);
  rate = Trim(rest);
  const auto isRateByte = [](char c) { return IsDigit(c) || c == '.' || c == ','; };
  return start >= 0 && start <= 1 && end >= 0 && end <= 1 && !rate.empty() &&
         std::all_of(rate.begin(), rate.end(), isRateByte);
}

bool HoldsText(const SourceCue& cue) {
  return cue.text.find_first_not_of(" |") != std::string::npos;
}

// A cue without an end frame, from `start`, ends where the next cue with text begins, at
// `nextStart` (none: past any), at most 5 s after its start, and not before its `textBytes` are
// read (a second, 17 bytes a second for more).
int64_t OpenEndMs(int64_t start, int64_t nextStart, size_t textBytes) {
  int64_t end = start + 5000;
  if (nextStart > start) end = std::min(end, nextStart);
  const auto readMs = static_cast<int64_t>(std::min<size_t>(textBytes, 85) * 1000 / 17);
  return std::max(end, start + std::max<int64_t>(1000, readMs));
}

void ReadMicroDvd(const std::vector<std::string_view>& lines, int32_t frameRate, SourceFile& file) {
  Rate rate{frameRate, 1};
  bool headerPassed = false;
  std::vector<std::pair<int64_t, int64_t>> frames;  // of each cue
  std::vector<std::optional<size_t>> openEnds;      // the text bytes of a cue without an end frame
  for (const std::string_view line : lines) {
    Groups groups;
    if (!SplitGroups(line, groups)) continue;
    int64_t start = 0, end = 0;
    const FrameReading startReading = ReadFrame(groups.start, start);
    const bool noEnd = groups.end.empty() && startReading == FrameReading::read;
    const FrameReading endReading = noEnd ? FrameReading::read : ReadFrame(groups.end, end);
    if (startReading != FrameReading::read || endReading != FrameReading::read) {
      if (startReading == FrameReading::doubtful || endReading == FrameReading::doubtful)
        ++file.doubtfulLines;
      continue;
    }
    std::string_view rateText;
    // A rate line names its frames twice ("{1}{1}25"): without an end frame it is a cue.
    const bool rateLine = !noEnd && HeaderRateText(start, end, groups.rest, rateText);
    if (!headerPassed && rateLine) {
      headerPassed = true;
      if (!ReadRate(rateText, rate)) ++file.doubtfulLines;
      continue;
    }
    // Below other lines of frames, a rate at frames 0 or 1 is a cue of digits at the film's
    // start or a header out of its place: read as a cue, and doubtful.
    if (rateLine) ++file.doubtfulLines;
    headerPassed = true;
    std::vector<std::string_view> parts;
    for (std::string_view rest = groups.rest;;) {
      const size_t bar = rest.find('|');
      parts.push_back(rest.substr(0, bar));
      if (bar == std::string_view::npos) break;
      rest.remove_prefix(bar + 1);
    }
    frames.emplace_back(start, end);
    openEnds.push_back(noEnd ? std::optional(groups.rest.size()) : std::nullopt);
    file.cues.push_back({0, 0, CueText(parts, Styling::microDvd)});
  }
  for (size_t i = 0; i < frames.size(); ++i) {
    const __int128 msPerFrame = __int128{1000} * rate.seconds;
    file.cues[i].startMs = Rounded(frames[i].first * msPerFrame, rate.frames);
    file.cues[i].endMs = Rounded(frames[i].second * msPerFrame, rate.frames);
  }
  int64_t nextStart = std::numeric_limits<int64_t>::max();
  for (size_t i = frames.size(); i-- > 0;) {
    SourceCue& cue = file.cues[i];
    if (openEnds[i]) cue.endMs = OpenEndMs(cue.startMs, nextStart, *openEnds[i]);
    if (HoldsText(cue)) nextStart = cue.startMs;
  }
}

bool BeginsWebVtt(const std::vector<std::string_view>& lines) {
  for (const std::string_view line : lines)
    if (!Trim(line).empty()) return line.starts_with("WEBVTT");
  return false;
}

}  // namespace

SourceFile ReadSourceFile(std::string_view text, int32_t frameRate) {
  const std::vector<std::string_view> lines = LinesOf(text);
  size_t timeLines = 0, groupLines = 0;
  for (const std::string_view line : lines) {
    Groups groups;
    if (line.find("-->") != std::string_view::npos)
      ++timeLines;
    else if (SplitGroups(line, groups))
      ++groupLines;
  }
  SourceFile file;
  if (groupLines > timeLines)
    ReadMicroDvd(lines, frameRate, file);
  else
    ReadTimedCues(lines, BeginsWebVtt(lines) ? Styling::webVtt : Styling::subRip, file);
  return file;
}

}  // namespace viewer
