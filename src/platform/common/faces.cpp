/*
 * Keeps the window's face slots and a cache of the fonts opened through the layer. StyleRequest
 * builds a request from a filled slot, and FontIndex finds or opens the font for a request. A
 * font's place in the cache is also its number in the layer, so the two must stay in step.
 */
#include "platform/common/faces.h"

#include <array>

#include "platform/common/font_choice.h"
#include "platform/common/layer.h"

namespace {

std::array<std::string_view, faceSlotCount> slots;

// Only the first openFontCount entries are valid.
std::array<FontRequest, openFontCapacity> openFonts{};
size_t openFontCount = 0;

bool SameRequest(const FontRequest& a, const FontRequest& b) {
  return a.slot == b.slot && FontNumber(a.choice) == FontNumber(b.choice) &&
         a.cellHeight == b.cellHeight && a.direction == b.direction;
}

}  // namespace

void FillFaceSlots() {
  slots.fill({});
  for (size_t i = 0; i < std::size(readerFaceNames); ++i) {
    slots[i] = FamilyFor(i);
    if (slots[i].empty()) break;
  }
}

bool FaceSlotFilled(int slot) {
  return slot >= 0 && slot < faceSlotCount && !slots[slot].empty();
}

std::string_view SlotFamily(int slot) {
  return FaceSlotFilled(slot) ? slots[slot] : std::string_view();
}

bool StyleRequest(uint16_t font, uint16_t direction, uint16_t size, FontRequest& request) {
  const FontChoice choice = FontOf(font);
  // On false the request stays untouched; GraphSetTextStyle relies on this, as it passes the
  // current style itself.
  if (choice.slot == noFaceSlot || !FaceSlotFilled(choice.slot)) return false;
  request = {choice.slot, choice, CellHeightForSize(size), direction};
  return true;
}

ptrdiff_t FontIndex(const FontRequest& request) {
  for (size_t i = 0; i < openFontCount; ++i) {
    if (SameRequest(openFonts[i], request)) return static_cast<ptrdiff_t>(i);
  }
  // The entry is recorded only after a successful open, so a failed request is tried again on the
  // next call. With the cache full, fonts already open are still found.
  if (openFontCount == openFontCapacity || !OpenFont(openFontCount, request)) return -1;
  openFonts[openFontCount] = request;
  return static_cast<ptrdiff_t>(openFontCount++);
}

void CloseOpenFonts() {
  CloseFonts(openFontCount);
  openFontCount = 0;
}
