#pragma once
// The cue sheet: the entries the reader file holds, as one self-contained HTML page to print,
// each with the time the reader's stopped label shows at its start and its text as the window
// draws it.

#include <cstdint>
#include <functional>
#include <string_view>

#include "prep/entry_writer.h"

// Hands the page to `write` in blocks, made from the same entries WriteEntries writes; false as
// soon as it fails. `name` is the file's, for the heading; `lines` and `findings` as there.
bool WriteSheet(const WriteSource& source, std::string_view name,
                const std::function<bool(std::string_view)>& write, uint64_t& lines,
                Findings* findings);
