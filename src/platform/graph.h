#pragma once
// The graphics-window operations the reader draws through.

#include <cstdint>
#include <string_view>

// Named colours, defined as RGB; the window shows the nearest entry of its palette.
inline constexpr uint32_t black = 0x000000;
inline constexpr uint32_t yellow = 0xFFFF00;
inline constexpr uint32_t white = 0xFFFFFF;

// Starts the graphics layer: libraries and the window thread, no window yet.
void GraphStartUp();

void GraphSetWindowSize(uint16_t width, uint16_t height);
void InitGraph(int16_t& driver, int16_t& mode, std::string_view caption);
void GraphClose();

int16_t GraphMaxX();
int16_t GraphMaxY();

void GraphSetColor(uint32_t colour);
void GraphSetTextStyle(uint16_t font, uint16_t direction, uint16_t size);
void GraphSetTextJustify(int16_t horizontal, int16_t vertical);
uint16_t GraphTextWidth(std::string_view text);
uint16_t GraphTextHeight(std::string_view text);
void GraphDrawTextAt(int16_t x, int16_t y, std::string_view text);
void GraphClear();

bool GraphCloseRequested();
