#pragma once
// The reader window: a fixed 470 × 70 drawing area captioned "Kestrova".

// Opens the reader window; false when it could not be opened.
bool OpenReaderWindow();
