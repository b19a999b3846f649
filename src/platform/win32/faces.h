#pragma once
// The window's typefaces: the face slots, filled from the faces GDI knows, and their fonts
// matched on the character cell height.

#include <windows.h>

#include <cstdint>

#include "platform/graph.h"

// Empties the face slots and fills them in the classic order, stopping at the first face that
// the system lacks.
void FillFaceSlots(HDC dc);
bool FaceSlotFilled(int slot);

struct FontRequest {
  int slot;  // -1 for the drawing surface's default font
  FontChoice choice;
  int cellHeight;      // ascent plus descent, in pixels
  uint16_t direction;  // the text angle in degrees
};

// A font as GDI made it, with its metrics.
struct CellFont {
  HFONT font;
  int height;  // tmHeight: the full character cell
  int ascent;  // from the top of the cell to the baseline
};

// The font for `request`, made once and kept; `defaultFont` (with its metrics read from `dc`)
// for the default face or when no font can be made.
CellFont FaceFont(HDC dc, const FontRequest& request, HFONT defaultFont);

// Deletes every font made.
void FacesShutDown();
