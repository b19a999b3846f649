#pragma once
// The window's typefaces: the face slots, found through fontconfig, and their fonts sized by
// character cell height.

#include <SDL_ttf.h>

#include <cstdint>

inline constexpr int faceSlotCount = 15;

// Asks fontconfig which families stand for the reader's faces. Slow (the font cache), so it runs
// on the window thread while the program loads.
void FacesStartUp();

// Empties the face slots and fills them in the classic order, stopping at the first face that
// the system lacks. Also starts the font renderer.
void FillFaceSlots();
bool FaceSlotFilled(int slot);

struct FontRequest {
  int slot;  // -1 for the system's default face
  int weight;
  bool italic;
  bool underline;
  int cellHeight;  // ascent plus descent, in pixels
};

// The font for `request`, opened once and kept; nullptr when it cannot be opened.
TTF_Font* FaceFont(const FontRequest& request);

// Closes every font and the font renderer.
void FacesShutDown();
