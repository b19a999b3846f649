#include "playback/subtitle_scheduler.h"

#include "platform/graph.h"
#include "playback/playback_clock.h"
#include "playback/playback_state.h"
#include "presentation/subtitle_lines.h"
#include "subtitles/subtitle_table.h"

namespace {

// currentIndex once every slot has been retired.
constexpr uint16_t tableUsedUp = subtitleSlotCount;

// The slot at currentIndex; the slots the loader did not fill read as empty entries.
const SubtitleEntry& AwaitedEntry() {
  static constexpr SubtitleEntry emptyEntry{};
  if (playback.currentIndex >= subtitleTable.entryCount) return emptyEntry;
  return subtitleTable.slots[playback.currentIndex];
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
    DrawSubtitle(EntryText(entry));
    playback.entryShown = true;
  } else if (p >= entry.endFrame) {
    RetireEntry();
  }
}

std::optional<int32_t> AwaitedFrame() {
  if (playback.currentIndex >= tableUsedUp) return std::nullopt;
  // An entry on screen is retired only at its end frame, which never lies before its start.
  const SubtitleEntry& entry = AwaitedEntry();
  return playback.entryShown ? entry.endFrame : entry.startFrame;
}
