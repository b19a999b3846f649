#pragma once
// Reading SubRip, WebVTT and MicroDVD cues from the lines of a file, leniently, counting what is
// left out.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "prep/source_text.h"

enum class SubtitleFormat { subRip, webVtt, microDvd, unknown };

const char* FormatName(SubtitleFormat format);

// SubRip and WebVTT are told by their time lines ("… --> …"), MicroDVD by its "{…}{…}" lines,
// whichever a file has more of; a first line beginning "WEBVTT" makes it WebVTT.
SubtitleFormat DetectFormat(const SourceLines& lines);

// What a conversion leaves out, each kind counted with the line where it first occurs.
enum class Dropped {
  byteOrderMark,
  blankLine,
  headerLine,
  webVttBlock,
  cueNumber,
  rateHeader,
  emptyEntry,
  unreadableLine,
};
inline constexpr size_t droppedKinds = 8;

struct DropCount {
  int count = 0;
  int firstLine = 0;
};

struct Drops {
  std::array<DropCount, droppedKinds> kinds{};
  void Add(Dropped kind, int line);
  const DropCount& operator[](Dropped kind) const { return kinds[static_cast<size_t>(kind)]; }
};

// A cue as read: its times (milliseconds for SubRip and WebVTT, frames for MicroDVD) and where
// its text is, the styling removed and the lines joined.
struct Cue {
  int64_t start;
  int64_t end;
  size_t textStart;  // in ParsedCues::texts
  size_t textSize;
  int lineNumber;  // of its time line, or its MicroDVD line
};

struct ParsedCues {
  SubtitleFormat format = SubtitleFormat::unknown;
  std::vector<Cue> cues;
  std::string texts;  // all cues' texts, one after another: a film has a million cues
  Drops drops;
  std::string headerRate;  // the rate of a MicroDVD {1}{1}fps header line, as written

  std::string_view TextOf(const Cue& cue) const {
    return std::string_view(texts).substr(cue.textStart, cue.textSize);
  }
};

// "23.976", "25": the text of a {1}{1} frame-rate header line, stray braces before it allowed.
bool IsRateText(std::string_view text);

// That rate rounded to a whole rate the reader runs at; 0 when it is none from 1 to 30.
int32_t WholeRate(std::string_view text);

ParsedCues ParseCues(const SourceLines& lines, SubtitleFormat format);
