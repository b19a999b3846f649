#pragma once
// The one reading of a SubRip or WebVTT time: "00:01:02,500", "01:02.5", "100:00:00.000".

#include <cstdint>
#include <string_view>

enum class TimeReading { read, malformed, outOfRange };

// The longest hours field read: about 114,000 years, so that every later product stays exact.
inline constexpr size_t maximumHourDigits = 9;

// `text` (trimmed of blanks) as milliseconds: optional "-", optional hours of any width and
// ":", two-digit minutes, ":", two-digit seconds, optionally "," or "." and up to three fraction
// digits (further digits are dropped). Minutes and seconds above 59, or more than
// `maximumHourDigits` hour digits, are out of range.
TimeReading ReadTimestamp(std::string_view text, int64_t& milliseconds);

// A time line: "START --> END" with anything (cue settings, coordinates) after END.
struct TimeLine {
  TimeReading reading;
  int64_t start;
  int64_t end;
};

// Whether `line` holds "-->", the mark of a time line, and if so its times.
bool IsTimeLineShape(std::string_view line);
// Where the next time line's "-->" stands in `text` at or after `from`; npos when none.
size_t FindTimeArrow(std::string_view text, size_t from);
TimeLine ReadTimeLine(std::string_view line);

// The lines that hold a SubRip or WebVTT time's arrow, each found by the arrow and counted once:
// the most cues a reading of `text` finds.
uint64_t TimeLineCount(std::string_view text);
