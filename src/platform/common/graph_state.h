#pragma once
// The drawing state that both window layers keep alike: the window's size, the result of the
// last opening, and the colour, font and justification of text. The graph operations that do
// not draw are defined with it, on the layer's primitives (layer.h).

#include <cstdint>
#include <string_view>

#include "platform/common/faces.h"

struct GraphState {
  uint16_t windowWidth = 0;
  uint16_t windowHeight = 0;
  int16_t result = 0;  // graphOk
  uint8_t colourIndex = 0;
  int16_t horizontalJustify = 0;
  int16_t verticalJustify = 0;
  FontRequest font{};
};

extern GraphState graphState;

// Where the top-left corner of a text's cell lies from the point it is drawn at, under the
// justification: `along` the text and `down` across it, for a text `width` wide in a cell of
// `cellHeight` whose baseline lies `ascent` below its top.
struct CellOffset {
  int along;
  int down;
};
CellOffset JustifiedCellOffset(int width, int cellHeight, int ascent);

// Turns an offset from a text's reference point by the text direction: `along` the text and
// `down` across it, from (x, y).
struct TextTurn {
  double cosine;
  double sine;
};
TextTurn CurrentTextTurn();
struct PixelPoint {
  int x;
  int y;
};
PixelPoint Turned(const TextTurn& turn, int x, int y, int along, int down);
