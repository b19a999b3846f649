#pragma once
// The fixed table of timed subtitles, filled once by the loader and only read afterwards.

#include <cstdint>
#include <string_view>

inline constexpr uint16_t subtitleTextCapacity = 111;
inline constexpr uint16_t subtitleSlotCount = 8191;

struct SubtitleEntry {
  char text[subtitleTextCapacity];
  uint8_t textLength;
  int32_t startFrame;
  int32_t endFrame;
};

struct SubtitleTable {
  SubtitleEntry slots[subtitleSlotCount];
  uint16_t entryCount;
};

extern SubtitleTable subtitleTable;

std::string_view EntryText(const SubtitleEntry& entry);
