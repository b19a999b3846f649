#pragma once
// The time label shown while the clock is stopped, and the text style subtitles are drawn in.

#include <cstdint>

#include "subtitles/short_string.h"

// The label MMM:SS.FF of a frame position at the loaded frame rate; a negative position shows
// as 000:00.00, and the minutes grow past three digits.
ShortString FormatPosition(int32_t position);

// Draws the label of currentPosition in yellow at the bottom right, then leaves the subtitle
// text style in force: white, bold, 20-pixel cell, centred, top-justified. Clears nothing.
void DrawClockFace();
