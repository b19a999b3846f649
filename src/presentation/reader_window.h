#pragma once
// The reader window: a fixed 470 × 70 drawing area captioned "Kestrova".

#include <cstdint>

// Driver and mode codes handed to InitGraph; nothing reads them afterwards.
extern int16_t graphicsDriver;
extern int16_t graphicsMode;

// Opens the reader window; false when it could not be opened.
bool OpenReaderWindow();
