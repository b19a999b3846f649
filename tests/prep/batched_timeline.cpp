#include "batched_timeline.h"

#include <algorithm>

#include "prep/layout/layout.h"
#include "prep/parse/cue_readers.h"

MadeTimeline MadeOf(const CueList& list, const Timeline& timeline) {
  MadeTimeline made;
  const auto named = [&](uint32_t cue) { return std::to_string(timeline.cues[cue].textOffset); };
  for (const Entry& entry : timeline.entries) {
    std::string text =
        std::to_string(entry.start) + "-" + std::to_string(entry.end) + ":" + named(entry.first);
    if (entry.second != noCue) text += "+" + named(entry.second);
    made.shown.push_back(text);
  }
  made.entryCount = timeline.entryCount;
  for (const Tally& tally : list.findings.tallies)
    made.findings.emplace_back(tally.count, tally.firstLine);
  return made;
}

BothTimelines BothTimelinesOf(std::string_view text, const TimingOptions& options, size_t batch,
                              uint64_t heldEntries, size_t cuesEachPass) {
  const CueList read = ReadCues(text, DecideFormat(text));
  const std::vector<uint8_t> lines =
      LayOutCues(text, read, LineMeasure{}, [](uint64_t) { return false; }).displayLines;
  BothTimelines both;
  CueList held = read;
  const Timeline whole = BuildTimeline(held, lines, options);
  both.held = MadeOf(held, whole);
  both.sorted = held.findings[FindingKind::sorted].count > 0;
  CueList list = read;
  TimelineMaker maker(options, heldEntries,
                      cuesEachPass == 0 ? CueOrder::asRead : CueOrder::inPasses, cuesEachPass);
  Timeline timeline;
  if (batch == 0) {
    timeline = MakeTimeline(text, DecideFormat(text), LineMeasure{}, maker, list);
  } else {
    do {
      for (size_t from = 0; from < read.cues.size(); from += batch) {
        const size_t to = std::min(from + batch, read.cues.size());
        const auto at = [&](size_t i) {
          return read.cues.begin() + static_cast<std::ptrdiff_t>(i);
        };
        list.cues.assign(at(from), at(to));
        maker.Take(list, std::span(lines).subspan(from, to - from));
      }
      list.cues.clear();
    } while (maker.AnotherPass(list));
    timeline = maker.Finish(list);
  }
  both.inOrder = maker.InOrder();
  if (both.inOrder) both.batched = MadeOf(list, timeline);
  return both;
}
