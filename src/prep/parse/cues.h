#pragma once
// Cues as the readers find them in a file, before any rule of the reader is applied.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "prep/common/findings.h"
#include "prep/common/frame_rate.h"
#include "prep/common/source_lines.h"

#define KESTROVA_PREP_FORMATS(X) \
  X(subRip, "SubRip")            \
  X(webVtt, "WebVTT")            \
  X(microDvd, "MicroDVD")        \
  X(none, "no subtitle format")

enum class SubtitleFormat : uint8_t {
#define KESTROVA_PREP_FORMAT_ENUM(name, text) name,
  KESTROVA_PREP_FORMATS(KESTROVA_PREP_FORMAT_ENUM)
#undef KESTROVA_PREP_FORMAT_ENUM
};

std::string_view FormatName(SubtitleFormat format);

// One cue as the file gives it: its times (milliseconds, or frames for MicroDVD) and where its
// text stands in the decoded file, as written: the lines after a time line, or the rest of a
// MicroDVD line. A film has millions of them: its line is not kept but found from where its
// text stands.
struct Cue {
  int64_t start;
  int64_t end;
  uint64_t textOffset;
  uint32_t textSize;
  bool openEnd = false;  // a MicroDVD cue whose end group is empty, "{6125}{}No."
};

// A cue without an end, or whose end lies before its start, ends where the next cue begins, at
// most this long after its start.
inline constexpr int64_t invertedCueSeconds = 5;

struct CueList;
// Takes the cues of `list.cues`, a batch of them in file order, as they are read.
using CueDrain = std::function<void(CueList& list)>;

// Of a film read in batches, the cues read before it is handed on: a few MiB of them, enough to
// spread their layout over the cores.
inline constexpr size_t cueBatch = size_t{1} << 17;

struct CueList {
  SubtitleFormat format = SubtitleFormat::none;
  std::vector<Cue> cues;
  // Where set, the cues are handed on in batches as they are read, not all held at once.
  const CueDrain* drain = nullptr;
  uint64_t drainedCues = 0;  // handed on so far
  Findings findings;
  bool hasHeaderRate = false;
  Rate headerRate;  // of a MicroDVD {1}{1} header
  LineEnds lineEnds;
  LineNumbers lineNumbers;  // of the text the cues stand in

  // The line of `cue`'s time line, which its text follows, or of its MicroDVD line: of a cue as
  // read, or as any later stage makes it.
  template <typename AnyCue>
  uint64_t LineOf(const AnyCue& cue) const {
    const uint64_t textLine = lineNumbers.At(cue.textOffset);
    return format == SubtitleFormat::microDvd ? textLine : textLine - 1;
  }

  void Reserve(size_t expected) { cues.reserve(drain == nullptr ? expected : cueBatch); }
  void Keep(const Cue& cue) {
    cues.push_back(cue);
    if (drain != nullptr && cues.size() >= cueBatch) Drain();
  }
  // Hands on the cues held, where they are handed on.
  void Drain() {
    if (drain == nullptr) return;
    drainedCues += cues.size();
    (*drain)(*this);
    cues.clear();
  }
  bool NoCueRead() const { return drainedCues == 0 && cues.empty(); }
};

// The list a reader of `format` fills from `text`, handing its cues to `drain` where given.
inline CueList ListToRead(SubtitleFormat format, std::string_view text, const CueDrain* drain) {
  CueList list;
  list.format = format;
  list.lineNumbers = LineNumbers(text);
  list.drain = drain;
  return list;
}

// The cues of a list as the readers keep them, one at a time.
struct KeptCues {
  CueList& list;
  void push_back(const Cue& cue) { list.Keep(cue); }
  bool empty() const { return list.NoCueRead(); }
  size_t size() const { return list.drainedCues + list.cues.size(); }
};
