#pragma once
// The time label shown while the clock is stopped, and the text style subtitles are drawn in.

#include <cstdint>

#include "shared/short_string.h"

// The label MMM:SS.FF of a frame position at `frameRate` (1 to 30); a negative position shows as
// 000:00.00, and the minutes grow past three digits.
ShortString FormatPosition(int32_t position, int32_t frameRate);

// Draws the label of `position` in yellow at the bottom right, then leaves the subtitle text
// style in force: white, bold, 20-pixel cell, centred, top-justified. Clears nothing.
void DrawClockFace(int32_t position, int32_t frameRate);
