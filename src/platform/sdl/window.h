#pragma once
// The reader window, on the program's own thread: its events are handled while the program
// pauses or waits, and the picture drawn since is shown first.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/common/key_buffer.h"

// Opens the window centred on the screen; an empty reason when it opened, otherwise why not.
std::string_view OpenWindow(uint16_t width, uint16_t height, std::string_view caption);
// Closes the window and the video system; does nothing when none is open.
void CloseWindow();
bool WindowOpen();
bool WindowCloseRequested();

// The window's picture as palette indexes, row by row.
struct Picture {
  std::vector<uint8_t> pixels;
  int width = 0;
  int height = 0;
};

// The picture to draw into; it is shown at the next handling of events.
Picture& WindowPicture();

// Shows the picture if it changed, waits `milliseconds`, then handles the events that came.
void HandleWindowEventsFor(uint32_t milliseconds);
// Shows the picture if it changed, then handles the window's events until `done` is true;
// returns at once when no window is open.
void HandleWindowEventsUntil(bool (*done)());
// Shows the picture if it changed, then handles the window's events until `done` is true,
// `microseconds` have passed or the system clock is set; returns at once when no window is open.
void HandleWindowEventsUntil(bool (*done)(), uint32_t microseconds);

// The window's key buffer, filled by its key events.
KeyBuffer& WindowKeys();
