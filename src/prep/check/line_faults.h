#pragma once
// What a refusing line's fault is, as a finding.

#include <cstdint>
#include <string_view>

#include "prep/check/check_findings.h"
#include "subtitles/subtitle_loader.h"

// Why the reader refuses `line` (the line as it reads it, numbered `lineNumber`) for `check`.
CheckFinding LineFaultFinding(std::string_view line, uint64_t lineNumber, const LineCheck& check);
