#pragma once
// What the layers read from a font number and a text size (the program builds font numbers with
// FontNumber in platform/graph.h).

#include <cstdint>

#include "platform/graph.h"

// The face slot that stands for no face.
inline constexpr uint8_t noFaceSlot = 15;

constexpr FontChoice FontOf(uint16_t number) {
  return {static_cast<uint8_t>(number & 0xF), static_cast<uint8_t>(number >> 4 & 0xF),
          (number & 0x0F00) != 0, (number & 0xF000) != 0};
}

constexpr int FontWeight(FontChoice choice) {
  return 400 + 300 * choice.weightStep;
}

// The character cell height (ascent plus descent) that a text size asks for, in pixels.
constexpr uint16_t CellHeightForSize(uint16_t size) {
  return size <= 5 ? static_cast<uint16_t>(8 * size) : size;
}
