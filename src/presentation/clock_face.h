#pragma once
// The time label drawn while the clock is stopped, and the text style subtitles are drawn in.

#include <cstdint>

#include "presentation/time_label.h"

// Draws the label of `position` in yellow at the bottom right, then leaves the subtitle text
// style in force: white, bold, 20-pixel cell, centred, top-justified. Clears nothing.
void DrawClockFace(int32_t position, int32_t frameRate);
