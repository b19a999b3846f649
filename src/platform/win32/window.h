#pragma once
// The reader window, on the program's own thread: its messages are handled while the program
// pauses or waits, and the picture drawn since is shown first. Besides what every layer
// provides (common/layer.h), what this layer's drawing needs of it.

#include <windows.h>

#include "platform/common/layer.h"

// Reads the screen size; called once at start-up, before any window opens.
void WindowStartUp();

// The device context of the window's picture, an 8-bit DIB section in the default palette. What
// is drawn into it is shown at the next handling of messages.
HDC PictureDc();
// Notes that the picture changed inside the bounds that GDI gathered since the last call.
void PictureDrawn();
