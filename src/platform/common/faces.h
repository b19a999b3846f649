#pragma once
// The window's face slots and the fonts it has asked for, alike on every layer: the layer
// finds the families and opens the fonts (layer.h).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/graph.h"

inline constexpr int faceSlotCount = 15;

// The faces the slots are filled from when the window opens, in this order.
inline constexpr std::string_view readerFaceNames[] = {
    "Courier New", "System", "MS Sans Serif", "Times New Roman", "Arial", "Lucida Console"};

struct FontRequest {
  int slot;  // -1 for the drawing surface's default face
  FontChoice choice;
  int cellHeight;      // ascent plus descent, in pixels
  uint16_t direction;  // the text angle in degrees
};

// Empties the face slots and fills them in the classic order, stopping at the first face that
// the system lacks.
void FillFaceSlots();
bool FaceSlotFilled(int slot);
// The family in the slot: a name that the layer's FamilyFor gave; empty for no face.
std::string_view SlotFamily(int slot);

// The font that GraphSetTextStyle(font, direction, size) selects; false when its face slot is
// empty, which leaves the style as it was.
bool StyleRequest(uint16_t font, uint16_t direction, uint16_t size, FontRequest& request);

// The place of the font for `request` among those open, opened through OpenFont the first
// time; -1 when it cannot be opened.
ptrdiff_t FontIndex(const FontRequest& request);
// Closes every open font.
void CloseOpenFonts();
