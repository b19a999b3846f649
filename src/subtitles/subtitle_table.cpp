/*
 * Holds the one subtitle table, zeroed at start, and views entry text.
 */
#include "subtitles/subtitle_table.h"

SubtitleTable subtitleTable;

std::string_view EntryText(const SubtitleEntry& entry) {
  return {entry.text, entry.textLength};
}
