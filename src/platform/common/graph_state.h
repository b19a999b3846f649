#pragma once
// The drawing state that both window layers keep alike: the window's size, the result of the
// last opening, and the colour and justification of text. The graph operations that only set
// or read it are defined with it.

#include <cstdint>
#include <string_view>

struct GraphState {
  uint16_t windowWidth = 0;
  uint16_t windowHeight = 0;
  int16_t result = 0;  // graphOk
  uint8_t colourIndex = 0;
  int16_t horizontalJustify = 0;
  int16_t verticalJustify = 0;
};

extern GraphState graphState;

// Notes the outcome of opening the window in the result code: `failure` is empty when it
// opened, else the reason why not. Returns the line for stderr that names the reason, empty
// when the window opened.
std::string_view NoteOpening(std::string_view failure);

// The drawing defaults of a window just opened: white, font number 0 at size 16 (direction 0),
// text justified left and top.
void SetOpeningDefaults();

// Where the top-left corner of a text's cell lies from the point it is drawn at, under the
// justification: `along` the text and `down` across it, for a text `width` wide in a cell of
// `cellHeight` whose baseline lies `ascent` below its top.
struct CellOffset {
  int along;
  int down;
};
CellOffset JustifiedCellOffset(int width, int cellHeight, int ascent);
