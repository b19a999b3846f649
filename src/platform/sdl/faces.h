#pragma once
// The window's typefaces: the face slots, found through fontconfig, and their fonts sized so
// that every glyph lies inside the character cell.

#include <SDL_ttf.h>

#include <cstdint>

#include "platform/common/face_names.h"
#include "platform/graph.h"

// Empties the face slots and fills them in the classic order, stopping at the first face that
// the system lacks. Starts fontconfig and the font renderer the first time.
void FillFaceSlots();
bool FaceSlotFilled(int slot);

struct FontRequest {
  int slot;  // -1 for the system's default face
  FontChoice choice;
  int cellHeight;  // ascent plus descent, in pixels
};

// A font sized to its cell: the face's ascent and descent, each rounded outward, add up to at
// most the cell height.
struct CellFont {
  TTF_Font* font;
  int ascent;  // from the top of the cell to the baseline
};

// The font for `request`, opened once and kept; nullptr when it cannot be opened.
const CellFont* FaceFont(const FontRequest& request);

// Closes every font and the font renderer.
void FacesShutDown();
