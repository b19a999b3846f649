#pragma once
// Reading the command line and the subtitle file into the subtitle table.

#include <string_view>

#include "subtitles/short_string.h"
#include "subtitles/subtitle_table.h"

// Fills the subtitle table from the file named by argument 1 and sets the frame rate from
// argument 2. Returns only on success; every failure ends the program with exit code 0.
void LoadSubtitles();

// Closes the subtitle file and ends the program with exit code 0.
[[noreturn]] void AbortLoad();

// Copy of `name` (at most 255 characters) with only the letters a to z upper-cased.
ShortString UpperCaseName(std::string_view name);

// A subtitle file's name ends in ".SUB" or ".TIT" in any case, which occurs nowhere before.
bool PassesNameTest(std::string_view name);

// Checks one line of at most 255 characters as {start}{end}text and fills `entry` from it.
bool CheckLine(std::string_view line, SubtitleEntry& entry);
