#pragma once
// Clock time to frames, divided exactly as the 80-bit extended format of x86 processors does,
// whatever the processor the reader runs on.

#include <cstdint>

// The whole frames in `hundredths` of a second at `frameRate` (1 to 30): step := 100 /
// frameRate, then hundredths / step, each quotient rounded to a 64-bit significand, to nearest
// with ties to even; the last one truncated toward zero.
uint32_t FramesInHundredths(uint32_t hundredths, int32_t frameRate);

// Every difference of two times of day is below this many hundredths.
inline constexpr uint64_t hundredthsRange = uint64_t{1} << 32;

// The fewest hundredths at which FramesInHundredths(hundredths, frameRate) is at least `frames`;
// hundredthsRange when no 32-bit count of hundredths gets there.
uint64_t FirstHundredthsReaching(uint32_t frames, int32_t frameRate);
