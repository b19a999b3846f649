#include "platform/common/palette.h"

namespace {

// Entries 0 to 15: the sixteen text-mode colours, as 6-bit levels.
constexpr uint8_t textColours[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                        {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                        {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                        {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};

// Entries 16 to 31: a grey ramp.
constexpr uint8_t greys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};

// Entries 32 to 247: nine blocks of 24 hues, each block built from five levels (low to high)
// for three intensities times three saturations.
constexpr uint8_t blockLevels[9][5] = {
    {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
    {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
    {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};

// The hue circle from blue through magenta, red, yellow, green and cyan, as level indexes.
constexpr uint8_t hueCircle[24][3] = {
    {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
    {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
    {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4}};

constexpr PaletteColour FromLevels(uint8_t red, uint8_t green, uint8_t blue) {
  return {static_cast<uint8_t>(red * 4), static_cast<uint8_t>(green * 4),
          static_cast<uint8_t>(blue * 4)};
}

constexpr std::array<PaletteColour, 256> BuildDefaultPalette() {
  std::array<PaletteColour, 256> palette{};  // entries 248 to 255 stay black
  for (int i = 0; i < 16; ++i) {
    palette[i] = FromLevels(textColours[i][0], textColours[i][1], textColours[i][2]);
    palette[16 + i] = FromLevels(greys[i], greys[i], greys[i]);
  }
  for (int block = 0; block < 9; ++block) {
    const uint8_t* levels = blockLevels[block];
    for (int hue = 0; hue < 24; ++hue) {
      palette[32 + block * 24 + hue] = FromLevels(
          levels[hueCircle[hue][0]], levels[hueCircle[hue][1]], levels[hueCircle[hue][2]]);
    }
  }
  return palette;
}

constexpr std::array<PaletteColour, 256> defaultPalette = BuildDefaultPalette();

}  // namespace

const std::array<PaletteColour, 256>& DefaultPalette() {
  return defaultPalette;
}

uint8_t NearestPaletteEntry(uint32_t rgb) {
  const int red = (rgb >> 16) & 0xFF, green = (rgb >> 8) & 0xFF, blue = rgb & 0xFF;
  int best = 0;
  int bestDistance = INT32_MAX;
  for (int i = 0; i < 256; ++i) {
    const int dr = defaultPalette[i].red - red, dg = defaultPalette[i].green - green,
              db = defaultPalette[i].blue - blue;
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return static_cast<uint8_t>(best);
}
