#pragma once
// What each window layer provides to the code its layers share (common/): the window, its
// events, its pixels and its fonts. Everything else of the interface is common/'s.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/common/faces.h"

// The window, opened centred on the screen at the size given: an empty reason when it opened,
// otherwise why not. CloseWindow does nothing when none is open.
std::string_view OpenWindow(uint16_t width, uint16_t height, std::string_view caption);
void CloseWindow();
bool WindowOpen();
// A line for the user on the standard error stream.
void WriteErrorLine(std::string_view line);

// Shows the picture if it changed, then handles the window's events until `done` is true;
// returns at once when no window is open.
void HandleWindowEventsUntil(bool (*done)());
// Shows the picture if it changed, then handles the window's events until `done` is true or
// `microseconds` have passed, and with `clockSetEnds` until the system clock is set.
void HandleWindowEventsWithin(bool (*done)(), uint32_t microseconds, bool clockSetEnds);
// Waits `milliseconds` without a window.
void SleepMs(uint16_t milliseconds);

// Fills the whole picture with palette entry `index`.
void FillPicture(uint8_t index);

// The family of the system's that stands for readerFaceNames[face]; empty when it has none.
std::string_view FamilyFor(size_t face);
// The reader asks for two fonts; the classic fifteen slots fit with room to spare.
inline constexpr size_t openFontCapacity = 16;
// Opens the font for `request` as the layer's font number `index` (below openFontCapacity);
// false when it cannot.
bool OpenFont(size_t index, const FontRequest& request);
// Closes the layer's fonts 0 to count - 1.
void CloseFonts(size_t count);
