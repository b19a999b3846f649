#include "batched_timeline.h"

#include <algorithm>

#include "prep/layout/layout.h"
#include "prep/parse/cue_readers.h"

MadeTimeline MadeOf(const CueList& list, const Timeline& timeline) {
  MadeTimeline made;
  for (const Entry& entry : timeline.entries) {
    std::string text = std::to_string(entry.start) + "-" + std::to_string(entry.end) + ":" +
                       std::to_string(list.LineOf(list.cues[entry.first]));
    if (entry.second != noCue) text += "+" + std::to_string(list.LineOf(list.cues[entry.second]));
    made.shown.push_back(text);
  }
  made.entryCount = timeline.entryCount;
  for (const Tally& tally : list.findings.tallies)
    made.findings.emplace_back(tally.count, tally.firstLine);
  return made;
}

BothTimelines BothTimelinesOf(std::string_view text, const TimingOptions& options, size_t batch,
                              uint64_t heldEntries) {
  CueList held = ReadCues(text, DecideFormat(text));
  CountDisplayLines(text, held, LineMeasure{});
  const CueList read = held;
  BothTimelines both;
  const Timeline whole = BuildTimeline(held, options);
  both.held = MadeOf(held, whole);
  both.sorted = held.findings[FindingKind::sorted].count > 0;
  CueList list = read;
  StreamedTimeline streamed(options, heldEntries);
  for (size_t from = 0; from < read.cues.size(); from += batch) {
    const auto at = [&](size_t i) { return read.cues.begin() + static_cast<std::ptrdiff_t>(i); };
    list.cues.assign(at(from), at(std::min(from + batch, read.cues.size())));
    streamed.Take(list);
  }
  list.cues.clear();
  const Timeline timeline = streamed.Finish(list);
  both.inOrder = streamed.InOrder();
  if (both.inOrder) both.batched = MadeOf(list, timeline);
  return both;
}
