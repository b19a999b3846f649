#pragma once
// Clock time to frames, divided exactly as the 80-bit extended format of x86 processors does,
// whatever the processor the reader runs on.

#include <cstdint>

// The whole frames in `hundredths` of a second at `frameRate` (1 to 30): step := 100 /
// frameRate, then hundredths / step, each quotient rounded to a 64-bit significand, to nearest
// with ties to even; the last one truncated toward zero.
uint32_t FramesInHundredths(uint32_t hundredths, int32_t frameRate);
