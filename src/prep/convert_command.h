#pragma once
// `kestrova-prep convert`: reads the input, writes the converted file beside its name, reports.

#include <ostream>
#include <string>
#include <string_view>

#include "prep/conversion.h"

struct ConvertRequest {
  std::string input;
  std::string output;  // empty: DefaultOutputName(input)
  bool force = false;
  ConversionOptions options;
};

// The input's name with its extension replaced by ".sub", or "-fixed.sub" in place of a ".sub"
// of its own.
std::string DefaultOutputName(std::string_view input);

// The command line that starts the reader on `file` at `frameRate`, quoted for a shell.
std::string ReaderCommand(std::string_view file, int32_t frameRate);

// Converts; the report goes to `report`. 0 on success, 1 when nothing was written.
int RunConvert(const ConvertRequest& request, std::ostream& report);
