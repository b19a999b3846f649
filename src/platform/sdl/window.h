#pragma once
// The reader window, on the program's own thread: its events are handled while the program
// pauses or waits, and the picture drawn since is shown first. Besides what every layer
// provides (common/layer.h), what this layer's drawing needs of it, and what its waits need of
// the drawing.

#include <cstdint>
#include <vector>

#include "platform/common/layer.h"

// The window's picture as palette indexes, row by row.
struct Picture {
  std::vector<uint8_t> pixels;
  int width = 0;
  int height = 0;
};

// The picture to draw into; it is shown at the next handling of events.
Picture& WindowPicture();

// Renders once every printable character in the current text style's font: the first drawing
// of a glyph has the renderer load and rasterise it, a tenth of a millisecond or so, which the
// program's waits take on before they sleep rather than the moment a subtitle is due.
void ReadyCurrentFont();
