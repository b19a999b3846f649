#include "source_cues.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "prep/parse/cue_readers.h"
#include "prep/parse/cue_text.h"

namespace prep_test {

std::vector<viewer::SourceCue> SourceCuesOf(std::string_view text, int32_t framesPerSecond) {
  const CueList list = ReadCues(text, DecideFormat(text));
  const Rate rate = list.hasHeaderRate ? list.headerRate : Rate{framesPerSecond, 1};
  const bool frames = list.format == SubtitleFormat::microDvd;
  std::vector<viewer::SourceCue> cues;
  std::string plain;
  for (const Cue& cue : list.cues) {
    PlainLines(text.substr(cue.textOffset, cue.textSize), list.format, plain);
    // A bar within a line is seen as the broken bar that stands in for it; "|" breaks lines.
    std::string joined;
    for (const char c : std::string_view(plain).substr(0, plain.empty() ? 0 : plain.size() - 1))
      joined += c == '|' ? std::string("\xC2\xA6") : std::string(1, c == '\n' ? '|' : c);
    const int64_t startMs =
        frames ? Scaled(cue.start, 1000 * rate.seconds, rate.frames) : cue.start;
    const int64_t endMs = frames ? Scaled(cue.end, 1000 * rate.seconds, rate.frames) : cue.end;
    // A cue without an end in the file has no span to hold it to, as one that ends before it
    // starts has none.
    cues.push_back({startMs, cue.openEnd ? startMs - 1 : endMs, joined});
  }
  return cues;
}

std::vector<bool> CuesAlone(const std::vector<viewer::SourceCue>& cues) {
  std::vector<size_t> order(cues.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&cues](size_t a, size_t b) { return cues[a].startMs < cues[b].startMs; });
  std::vector<bool> alone(cues.size(), true);
  // Swept by start: a cue meets another when it starts before the latest end so far.
  int64_t latestEnd = INT64_MIN;
  size_t latest = 0;
  for (const size_t i : order) {
    const int64_t end = std::max(cues[i].endMs, cues[i].startMs);
    if (latestEnd != INT64_MIN && cues[i].startMs < latestEnd) {
      alone[i] = false;
      alone[latest] = false;
    }
    if (end >= latestEnd || latestEnd == INT64_MIN) {
      latestEnd = end;
      latest = i;
    }
  }
  return alone;
}

}  // namespace prep_test
