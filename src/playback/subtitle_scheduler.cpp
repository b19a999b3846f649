#include "playback/subtitle_scheduler.h"

#include <algorithm>
#include <string_view>

#include "platform/graph.h"
#include "playback/playback_clock.h"
#include "playback/playback_state.h"
#include "subtitles/subtitle_table.h"

namespace {

constexpr size_t lineCapacity = 55;
constexpr int16_t lineOneTop = 10;
constexpr int16_t lineTwoTop = 32;
// currentIndex once every slot has been retired.
constexpr uint16_t tableUsedUp = subtitleSlotCount;

// The slot at currentIndex; the slots the loader did not fill read as empty entries.
const SubtitleEntry& AwaitedEntry() {
  static constexpr SubtitleEntry emptyEntry{};
  if (playback.currentIndex >= subtitleTable.entryCount) return emptyEntry;
  return subtitleTable.slots[playback.currentIndex];
}

// One or two lines split at the first "|", each cut to 55 characters; a leading "|" is text.
void DrawEntry(std::string_view text) {
  const int16_t centre = static_cast<int16_t>(GraphMaxX() / 2);
  const size_t bar = text.find('|');
  if (bar == std::string_view::npos || bar == 0) {
    GraphDrawTextAt(centre, lineOneTop, text.substr(0, lineCapacity));
    return;
  }
  GraphDrawTextAt(centre, lineOneTop, text.substr(0, std::min(bar, lineCapacity)));
  const std::string_view lineTwo = text.substr(bar + 1, lineCapacity);
  if (!lineTwo.empty()) GraphDrawTextAt(centre, lineTwoTop, lineTwo);
}

void RetireEntry() {
  ++playback.currentIndex;
  playback.entryShown = false;
  GraphClear();
  if (playback.currentIndex == tableUsedUp) StopPlayback();
}

}  // namespace

void ShowDueSubtitle() {
  if (playback.currentIndex >= tableUsedUp) return;
  const SubtitleEntry& entry = AwaitedEntry();
  const int32_t p = currentPosition();
  if (p < entry.startFrame) return;
  if (!playback.entryShown) {
    DrawEntry(EntryText(entry));
    playback.entryShown = true;
  } else if (p >= entry.endFrame) {
    RetireEntry();
  }
}
