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

// The font for `request`, made once and kept; the picture's default font (with its metrics)
// for the default face or when no font can be made.
CellFont FaceFont(const FontRequest& request);
