#pragma once
// What a refusing line's fault means, in plain words.

#include <string>
#include <string_view>

#include "subtitles/subtitle_loader.h"

// Why the reader refuses `line` (the line as it reads it, numbered `lineNumber`) for `check`.
std::string DescribeLineFault(std::string_view line, int lineNumber, const LineCheck& check);
