#pragma once
// Turning the bytes of a SubRip, WebVTT or MicroDVD file into lines the reader opens, with a
// report of everything that was changed or left out.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ConversionOptions {
  int32_t frameRate = 25;
  bool frameRateGiven = false;
  std::string fromCodePage;  // empty: guessed
};

struct Conversion {
  std::string output;               // "{start}{end}text" lines, LF-ended
  std::vector<std::string> report;  // one sentence a line
  int entryCount = 0;
  int32_t readerRate = 25;  // the rate to start the reader with
};

// False, with `error` set, when the bytes are none of the three formats or cannot be decoded.
bool ConvertSubtitles(std::string_view bytes, const ConversionOptions& options,
                      Conversion& conversion, std::string& error);
