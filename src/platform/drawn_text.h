#pragma once
// Text as the reader window draws and measures it, without a window: what kestrova-prep needs
// of a layer to tell the user what the reader will show.

#include <cstddef>
#include <cstdint>
#include <string_view>

// Picks the code page from the user's settings; called once at start-up.
void CodePageStartUp();

// The user's locale name ("en_US.UTF-8") and the legacy code page that text which is not UTF-8
// is drawn in ("CP1252").
std::string_view LocaleName();
std::string_view DrawingCodePage();

// The characters of `text` as drawn, at most `capacity` of them: UTF-8 when the whole string is
// valid UTF-8 (a sequence cut short at its very end is dropped), else the legacy code page.
size_t DecodeForDrawing(std::string_view text, char32_t* characters, size_t capacity);

// Fills the face slots and opens the font that GraphSetTextStyle(font, direction, size) selects;
// false when its face is not installed.
bool OpenMeasureFont(uint16_t font, uint16_t size);

// The width in pixels of `text` in that font, as GraphTextWidth gives it.
int MeasuredWidth(std::string_view text);

// Closes the font and the faces.
void CloseMeasureFont();
