#include "prep/parse/timestamp.h"

#include "prep/common/characters.h"
#include "prep/parse/source_lines.h"

namespace {

constexpr std::string_view arrow = "-->";
constexpr int64_t sixty = 60;

// Reads 1 to `most` digits from the front of `text`, which it consumes; false when there are
// none. `tooMany` is set where more than `most` digits stand there.
bool TakeDigits(std::string_view& text, size_t most, int64_t& value, bool& tooMany) {
  size_t count = 0;
  value = 0;
  while (count < text.size() && IsDigit(text[count])) {
    if (count < most) value = value * 10 + (text[count] - '0');
    ++count;
  }
  tooMany = count > most;
  text.remove_prefix(count);
  return count > 0;
}

bool TakeTwoDigits(std::string_view& text, int64_t& value) {
  if (text.size() < 2 || !IsDigit(text[0]) || !IsDigit(text[1])) return false;
  value = (text[0] - '0') * 10 + (text[1] - '0');
  text.remove_prefix(2);
  return true;
}

bool TakeFraction(std::string_view& text, int64_t& milliseconds) {
  if (text.empty()) return true;
  if (text[0] != ',' && text[0] != '.') return false;
  text.remove_prefix(1);
  int64_t scale = 100;
  size_t count = 0;
  for (; count < text.size() && IsDigit(text[count]); ++count, scale /= 10)
    if (scale > 0) milliseconds += (text[count] - '0') * scale;
  text.remove_prefix(count);
  return count > 0 && text.empty();
}

// The value of `count` digits at `text[from]`; false where one of them is no digit.
bool FixedDigits(std::string_view text, size_t from, size_t count, int64_t& value) {
  value = 0;
  for (size_t i = from; i < from + count; ++i) {
    if (!IsDigit(text[i])) return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

// A time's fields as milliseconds: out of range where the hours had more digits than are read
// or the minutes or seconds are 60 or more.
TimeReading FromFields(int64_t hours, bool tooManyHourDigits, int64_t minutes, int64_t seconds,
                       int64_t fraction, int64_t& milliseconds) {
  if (tooManyHourDigits || minutes >= sixty || seconds >= sixty) return TimeReading::outOfRange;
  milliseconds = ((hours * sixty + minutes) * sixty + seconds) * 1000 + fraction;
  return TimeReading::read;
}

// "H:MM:SS,mmm" (or with "."), at `text[from]`, read in range; its size, or 0 to defer to
// ReadTimestamp, which reads every other shape and gives the same value for every time this
// reads.
size_t ReadUsualTimestamp(std::string_view text, size_t from, int64_t& milliseconds) {
  constexpr size_t afterHours = 10;  // ":MM:SS,mmm"
  std::string_view rest = text.substr(from);
  int64_t hours = 0, minutes = 0, seconds = 0, fraction = 0;
  bool tooMany = false;
  if (!TakeDigits(rest, maximumHourDigits, hours, tooMany) || rest.size() < afterHours) return 0;
  const size_t hourDigits = text.size() - from - rest.size();
  const char separator = rest[6];
  if (rest[0] != ':' || rest[3] != ':' || (separator != ',' && separator != '.') ||
      !FixedDigits(rest, 1, 2, minutes) || !FixedDigits(rest, 4, 2, seconds) ||
      !FixedDigits(rest, 7, 3, fraction) ||
      FromFields(hours, tooMany, minutes, seconds, fraction, milliseconds) != TimeReading::read)
    return 0;
  return hourDigits + afterHours;
}

// The time line as rippers write it, "H:MM:SS,mmm --> H:MM:SS,mmm" (hours of 1 to
// `maximumHourDigits` digits), maybe with settings after a blank; false for any other shape or a
// time out of range.
bool ReadUsualTimeLine(std::string_view line, TimeLine& times) {
  constexpr std::string_view spacedArrow = " --> ";
  int64_t start = 0, end = 0;
  const size_t startSize = ReadUsualTimestamp(line, 0, start);
  if (startSize == 0 || line.substr(startSize, spacedArrow.size()) != spacedArrow) return false;
  const size_t endAt = startSize + spacedArrow.size();
  const size_t endSize = ReadUsualTimestamp(line, endAt, end);
  const size_t usualSize = endAt + endSize;
  if (endSize == 0 ||
      (line.size() > usualSize && line[usualSize] != ' ' && line[usualSize] != '\t'))
    return false;
  times = TimeLine{TimeReading::read, start, end};
  return true;
}

}  // namespace

TimeReading ReadTimestamp(std::string_view text, int64_t& milliseconds) {
  text = Trimmed(text);
  const bool negative = text.starts_with('-');
  if (negative) text.remove_prefix(1);
  // Two or three fields: [hours:]minutes:seconds.
  int64_t first = 0;
  bool tooMany = false;
  if (!TakeDigits(text, maximumHourDigits, first, tooMany) || !text.starts_with(':'))
    return TimeReading::malformed;
  text.remove_prefix(1);
  int64_t second = 0, third = 0;
  bool hours = false;
  if (!TakeTwoDigits(text, second)) return TimeReading::malformed;
  if (text.starts_with(':')) {
    text.remove_prefix(1);
    if (!TakeTwoDigits(text, third)) return TimeReading::malformed;
    hours = true;
  }
  int64_t fraction = 0;
  if (!TakeFraction(text, fraction)) return TimeReading::malformed;
  const int64_t hourCount = hours ? first : 0;
  const int64_t minutes = hours ? second : first;
  const int64_t seconds = hours ? third : second;
  const TimeReading reading =
      FromFields(hourCount, tooMany, minutes, seconds, fraction, milliseconds);
  if (reading == TimeReading::read && negative) milliseconds = -milliseconds;
  return reading;
}

size_t FindTimeArrow(std::string_view text, size_t from) {
  return text.find(arrow, from);
}

bool IsTimeLineShape(std::string_view line) {
  return FindTimeArrow(line, 0) != std::string_view::npos;
}

TimeLine ReadTimeLine(std::string_view line) {
  TimeLine times{TimeReading::malformed, 0, 0};
  if (ReadUsualTimeLine(line, times)) return times;
  const size_t at = line.find(arrow);
  if (at == std::string_view::npos) return times;
  std::string_view after = Trimmed(line.substr(at + arrow.size()));
  after = after.substr(0, after.find_first_of(" \t"));
  const TimeReading start = ReadTimestamp(line.substr(0, at), times.start);
  const TimeReading end = ReadTimestamp(after, times.end);
  if (start == TimeReading::malformed || end == TimeReading::malformed) return times;
  times.reading = start == TimeReading::read && end == TimeReading::read ? TimeReading::read
                                                                         : TimeReading::outOfRange;
  return times;
}

uint64_t TimeLineCount(std::string_view text) {
  uint64_t count = 0;
  for (size_t at = FindTimeArrow(text, 0); at != std::string_view::npos;
       at = FindTimeArrow(text, LineEndFrom(text, at)))
    ++count;
  return count;
}
