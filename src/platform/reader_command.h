#pragma once
// The command a user types to start the reader on a file that kestrova-prep wrote.

#include <cstdint>
#include <string>
#include <string_view>

// The command that starts the reader on `file` at `frameRate`, quoted so that the system's
// shells take it as it stands (on Windows cmd and PowerShell alike); empty when the name cannot
// be typed: it holds what a terminal is never given raw (control characters, bytes that are
// not UTF-8, the invisible characters that reorder or hide text), or characters a shell would
// change even quoted.
std::string ReaderCommandLine(std::string_view file, int32_t frameRate);
