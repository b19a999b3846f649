#pragma once
// The window's fonts, found through fontconfig and sized so that every glyph lies inside the
// character cell.

#include <SDL_ttf.h>

#include "platform/common/faces.h"

// A font sized to its cell: the face's ascent and descent, each rounded outward, add up to at
// most the cell height.
struct CellFont {
  TTF_Font* font;
  int ascent;                   // from the top of the cell to the baseline
  bool glyphsRendered = false;  // every printable character rendered once, which caches it
};

// The font for `request`, opened once and kept; nullptr when it cannot be opened.
CellFont* FaceFont(const FontRequest& request);
