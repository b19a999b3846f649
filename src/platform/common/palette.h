#pragma once
// The window's 256-entry palette: the classic VGA default palette, 6-bit levels times 4.

#include <array>
#include <cstdint>

struct PaletteColour {
  uint8_t red;
  uint8_t green;
  uint8_t blue;
};

const std::array<PaletteColour, 256>& DefaultPalette();

// The lowest palette index whose colour lies nearest to `rgb` (0xRRGGBB).
uint8_t NearestPaletteEntry(uint32_t rgb);
