#pragma once
// The time label shown while the clock is stopped, MMM:SS.FF.

#include <cstdint>

#include "shared/short_string.h"

// The label of a frame position at `frameRate` (1 to 30); a negative position shows as
// 000:00.00, and the minutes grow past three digits.
ShortString FormatPosition(int32_t position, int32_t frameRate);
