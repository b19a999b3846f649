#pragma once
// `kestrova-prep convert`: reads the input, writes the converted file beside its name, reports.

#include <ostream>
#include <string>
#include <string_view>

#include "prep/conversion.h"

struct ConvertRequest {
  std::string input;
  std::string output;  // empty: the input's name with ".sub" for its extension
  bool force = false;
  ConversionOptions options;
};

// Converts; the report goes to `report`. 0 on success, 1 when nothing was written.
int RunConvert(const ConvertRequest& request, std::ostream& report);
