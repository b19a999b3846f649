#pragma once
// The window's fonts: the faces the page embeds, sized so that every glyph lies inside the
// character cell.

#include <cstddef>
#include <string_view>

#include "platform/common/faces.h"

// A font sized to its cell, known to the page by its number.
struct CellFont {
  int number;
  int ascent;     // from the top of the cell to the baseline
  int underline;  // the underline's thickness, and its distance under the baseline; 0 for none
};

// The font for `request`, opened once and kept; nullptr when it cannot be opened.
const CellFont* FaceFont(const FontRequest& request);

// The width of `text` in pixels in `font`: decoded as the window decodes it, its characters'
// advances summed (no kerning, so widths add up glyph by glyph).
int TextWidth(const CellFont& font, std::string_view text);
