#pragma once
// Turning the bytes of a SubRip, WebVTT or MicroDVD file into lines the reader opens, with a
// report of everything that was changed or left out.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "prep/cue_parsing.h"

struct ConversionOptions {
  int32_t frameRate = 25;
  bool frameRateGiven = false;
  std::string fromCodePage;  // empty: guessed
};

struct Conversion {
  ParsedCues entries;               // the cues kept, in the order they are written
  std::vector<std::string> report;  // one sentence a line
  int entryCount = 0;
  int32_t readerRate = 25;  // the rate to start the reader with
};

// False, with `error` set, when the bytes are none of the three formats or cannot be decoded.
bool ConvertSubtitles(std::string_view bytes, const ConversionOptions& options,
                      Conversion& conversion, std::string& error);

// The entries as "{start}{end}text" lines, LF-ended, handed to `write` a block at a time, so that
// a film's file is not held a second time; false as soon as `write` fails.
bool WriteEntries(const Conversion& conversion, const std::function<bool(std::string_view)>& write);

// All of those lines in one string, for a file small enough to hold twice.
std::string WrittenText(const Conversion& conversion);
