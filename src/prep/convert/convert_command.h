#pragma once
// `kestrova-prep convert`: the stages in order, bytes → text → cues → timeline → layout →
// written file, and the report of what each changed.

#include <ostream>
#include <string>

#include "prep/layout/layout.h"
#include "prep/time/timeline.h"

// What a conversion writes: the file the reader opens, or the page of its entries to print.
enum class Product : uint8_t { readerFile, sheet };

struct ConvertRequest {
  Product product = Product::readerFile;
  std::string input;
  // Empty: the input's name with ".sub" for its extension, or ".sheet.html" added for a sheet.
  std::string output;
  std::string fromName;  // --from: the encoding; empty: decided from the file
  TimingOptions timing;
  bool force = false;
  bool allEntries = false;    // --all-entries: write more than the reader reads
  bool measureWidths = true;  // in the reader's face, where it is installed
};

// The input's name with its extension replaced by ".sub", or "-fixed.sub" in place of a ".sub"
// of its own: where convert writes when no output is named.
std::string DefaultOutputName(std::string_view input);

// Converts; the report goes to `report`. 0 on success, 1 when nothing was written.
int RunConvert(const ConvertRequest& request, std::ostream& report);

// The same on `bytes` as the input's, what it writes going to `written` instead of the output
// file: for the tests and the fuzz target; with `found`, what the report says, kind by kind.
int ConvertInMemory(std::string_view bytes, const ConvertRequest& request, std::string& written,
                    std::ostream& report);
int ConvertInMemory(std::string_view bytes, const ConvertRequest& request, std::string& written,
                    Findings& found, std::ostream& report);

// The decoded file's cues laid onto the reader's timeline, for convert, the tests and the fuzz
// target: everything but the writing.
struct Conversion {
  CueList list;
  Timeline timeline;
  LineMeasure measure;
};
void ConvertText(std::string_view text, const ConvertRequest& request, Conversion& conversion);
