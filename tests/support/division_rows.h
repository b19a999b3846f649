#pragma once
// Frames in a span of hundredths of a second, at a frame rate: rows that the frame division and
// the clock's tick both check.

#include <cstdint>

struct DivisionCase {
  const char* name;
  int32_t frameRate;
  uint32_t hundredths;
  uint32_t frames;
};

inline const DivisionCase divisionCases[] = {
    {"nothing elapsed", 25, 0, 0},
    {"one second at 25", 25, 100, 25},
    {"0.75 of a frame truncated", 25, 3, 0},
    {"30 fps, a tenth of a second", 30, 10, 3},
    {"30 fps, under one frame", 30, 3, 0},
    {"21 fps lands just below 21", 21, 100, 20},
    {"21 fps, 100 seconds", 21, 10000, 2100},
    {"24 fps, where doubles give 29", 24, 125, 30},
    {"25 fps, four hours", 25, 1440000, 360000},
    {"25 fps, four hours and a frame", 25, 1440004, 360001},
    {"25 fps, a clock set back by a hundredth", 25, UINT32_MAX, 1073741823},
    {"30 fps, the largest difference", 30, UINT32_MAX, 1288490188},
    {"1 fps, the largest difference", 1, UINT32_MAX, 42949672},
};
