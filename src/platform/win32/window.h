#pragma once
// The reader window, on the program's own thread: its messages are handled while the program
// pauses or waits, and the picture drawn since is shown first.

#include <windows.h>

#include <cstdint>
#include <string_view>

#include "platform/common/key_buffer.h"

// Reads the screen size; called once at start-up, before any window opens.
void WindowStartUp();

// Opens the window centred on the screen; an empty reason when it opened, otherwise why not.
std::string_view OpenWindow(uint16_t width, uint16_t height, std::string_view caption);
// Closes the window; does nothing when none is open.
void CloseWindow();
bool WindowOpen();
bool WindowCloseRequested();

// The device context of the window's picture, an 8-bit DIB section in the default palette. What
// is drawn into it is shown at the next handling of messages.
HDC PictureDc();
// Notes that the picture changed inside the bounds that GDI gathered since the last call.
void PictureDrawn();
// Fills the whole picture with palette entry `index`.
void FillPicture(uint8_t index);

// Shows the picture if it changed, then handles the window's messages for `milliseconds`.
void HandleWindowMessagesFor(uint32_t milliseconds);
// Shows the picture if it changed, then handles the window's messages until `done` is true;
// returns at once when no window is open.
void HandleWindowMessagesUntil(bool (*done)());
// Shows the picture if it changed, then handles the window's messages until `done` is true,
// `microseconds` have passed or the system clock is set (WM_TIMECHANGE); returns at once when
// no window is open.
void HandleWindowMessagesUntil(bool (*done)(), uint32_t microseconds);

// The window's key buffer, filled by its key messages.
KeyBuffer& WindowKeys();
