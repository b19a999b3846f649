#pragma once
// The cue sheet: the entries the reader file holds, as one self-contained HTML page to print,
// each with the time the reader's stopped label shows at its start and its text as the window
// draws it.

#include <string_view>

#include "prep/write/entry_writer.h"
#include "prep/write/held_output.h"

// Writes the page to `destination`, made from the same entries WriteFile writes, and refused
// for them as that file is: none, or more than the reader reads without `allEntries`. `name` is
// the file's, for the heading.
WriteOutcome WriteSheet(const WriteSource& source, std::string_view name,
                        const Destination& destination, bool force, bool allEntries);
