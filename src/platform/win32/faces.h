#pragma once
// The window's fonts as GDI makes them, matched on the character cell height.

#include <windows.h>

#include "platform/common/faces.h"

// A font as GDI made it, with its metrics.
struct CellFont {
  HFONT font;
  int height;  // tmHeight: the full character cell
  int ascent;  // from the top of the cell to the baseline
};

// The device context the fonts are looked up, made and measured in, and the font it came with:
// the window's picture for the reader, a memory DC of its own for kestrova-prep.
void SetFontsDc(HDC dc, HFONT defaultFont);

// The font for `request`, made once and kept; the device context's default font (with its metrics)
// for the default face or when no font can be made.
CellFont FaceFont(const FontRequest& request);
