#pragma once
// Measuring text as the reader window would draw it, without a window: for kestrova-prep.

#include <cstdint>
#include <string_view>

// Fills the face slots and opens the font that GraphSetTextStyle(font, direction, size) selects;
// false when its face is not installed.
bool OpenMeasureFont(uint16_t font, uint16_t size);

// The width in pixels of `text` in that font, as GraphTextWidth gives it.
int MeasuredWidth(std::string_view text);

// Closes the font and the faces.
void CloseMeasureFont();
