#pragma once
// Shared set-up for the tests of the reader's logic: a fresh fake, table and playback state.

#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "playback/playback_state.h"
#include "subtitles/subtitle_loader.h"
#include "subtitles/subtitle_table.h"
#include "support/fake_platform.h"

struct TestEntry {
  int32_t startFrame;
  int32_t endFrame;
  std::string_view text;
};

// Everything as at program start, the frame rate as the loader would have set it.
inline void StartFresh(int32_t frameRate = defaultFrameRate) {
  fake::Reset();
  subtitleTable = SubtitleTable{};
  playback = PlaybackState{};
  playback.frameRate = frameRate;
}

// The table as the loader leaves it after these lines.
inline void LoadEntries(std::initializer_list<TestEntry> entries) {
  for (const TestEntry& entry : entries) {
    SubtitleEntry& slot = subtitleTable.slots[subtitleTable.entryCount++];
    std::memcpy(slot.text, entry.text.data(), entry.text.size());
    slot.textLength = static_cast<uint8_t>(entry.text.size());
    slot.startFrame = entry.startFrame;
    slot.endFrame = entry.endFrame;
  }
}

// The call that draws `label` as the time label in the 470 × 70 window: its 16-pixel cell ends
// 6 pixels inside the bottom right corner, and the fake's label font is 8 pixels a character.
inline std::string LabelDrawing(std::string_view label) {
  const int x = 469 - 5 - static_cast<int>(label.size()) * 8;
  return "GraphDrawTextAt(" + std::to_string(x) + ",48," + std::string(label) + ")";
}

// The call that draws a subtitle line centred in the window with its top at `y`.
inline std::string LineDrawing(int y, std::string_view line) {
  return "GraphDrawTextAt(234," + std::to_string(y) + "," + std::string(line) + ")";
}
