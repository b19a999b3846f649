#pragma once
// The readers of the three formats, and the decision which one a file is.

#include <cstdint>
#include <string_view>

#include "prep/common/frame_rate.h"
#include "prep/parse/cues.h"

// The format most of the file's lines are written in: SubRip or WebVTT by their time lines
// ("… --> …", WebVTT when the file begins with "WEBVTT"), MicroDVD by its "{…}{…}" lines;
// `none` when it has neither. With the count of those lines, the most cues the file can hold.
struct FormatDecision {
  SubtitleFormat format = SubtitleFormat::none;
  size_t cueLines = 0;
};
FormatDecision DecideFormat(std::string_view text);

// The cues of `text`, in file order, with what was left out; `expected` cues are made room for.
// Given a `drain`, they are handed to it in batches as they are read, the last when the reading
// ends, and the list returned holds none of them.
CueList ReadSubRip(std::string_view text, size_t expected, const CueDrain* drain = nullptr);
CueList ReadWebVtt(std::string_view text, size_t expected, const CueDrain* drain = nullptr);
CueList ReadMicroDvd(std::string_view text, size_t expected, const CueDrain* drain = nullptr);
CueList ReadCues(std::string_view text, const FormatDecision& decision,
                 const CueDrain* drain = nullptr);

// A MicroDVD line "{a}{b}rest", blanks allowed around the numbers and between the groups.
struct MicroDvdLine {
  std::string_view start, end, rest;
};
bool SplitMicroDvd(std::string_view line, MicroDvdLine& parts);

// The frame-rate header that MicroDVD files begin with: "{1}{1}23.976", both frames 0 or 1 and
// the text a rate (stray "}" before it allowed). The one definition, for convert and for check.
bool IsRateHeader(int64_t start, int64_t end, std::string_view text, Rate& rate);
