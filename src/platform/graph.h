#pragma once
// The graphics-window operations the reader draws through.

#include <cstdint>
#include <string_view>

// Named colours, defined as RGB; the window shows the nearest entry of its palette.
inline constexpr uint32_t black = 0x000000;
inline constexpr uint32_t yellow = 0xFFFF00;
inline constexpr uint32_t white = 0xFFFFFF;

// What a font number selects: the face slot in bits 0 to 3 (15 is no face), the weight
// 400 + 300 × weightStep from bits 4 to 7, underline from bits 8 to 11, italic from 12 to 15.
struct FontChoice {
  uint8_t slot;
  uint8_t weightStep;
  bool underline;
  bool italic;
};

constexpr uint16_t FontNumber(FontChoice choice) {
  return static_cast<uint16_t>((choice.slot & 0xF) | (choice.weightStep & 0xF) << 4 |
                               (choice.underline ? 1 : 0) << 8 | (choice.italic ? 1 : 0) << 12);
}

// Starts the graphics layer; no window yet.
void GraphStartUp();

void GraphSetWindowSize(uint16_t width, uint16_t height);
// Opens the window at the size given to GraphSetWindowSize; GraphResult tells whether it opened.
void InitGraph(std::string_view caption);
// Closes the window; does nothing when none is open.
void GraphClose();

// The result code of the last InitGraph: graphOk once the window is open.
inline constexpr int16_t graphOk = 0;
int16_t GraphResult();

int16_t GraphMaxX();
int16_t GraphMaxY();

void GraphSetColor(uint32_t colour);
void GraphSetTextStyle(uint16_t font, uint16_t direction, uint16_t size);
void GraphSetTextJustify(int16_t horizontal, int16_t vertical);
uint16_t GraphTextWidth(std::string_view text);
uint16_t GraphTextHeight(std::string_view text);
// Draws into the window's picture; it is on screen by the end of the next pause or wait.
void GraphDrawTextAt(int16_t x, int16_t y, std::string_view text);
void GraphClear();

bool GraphCloseRequested();
