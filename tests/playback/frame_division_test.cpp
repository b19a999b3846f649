#include "playback/frame_division.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <thread>
#include <vector>

namespace {

struct DivisionCase {
  const char* name;
  int32_t frameRate;
  uint32_t hundredths;
  uint32_t frames;
};

const DivisionCase divisionCases[] = {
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

TEST(FramesInHundredths, GivesTheExtendedDivisionsResults) {
  for (const DivisionCase& row : divisionCases)
    EXPECT_EQ(FramesInHundredths(row.hundredths, row.frameRate), row.frames) << row.name;
}

#if LDBL_MANT_DIG == 64

// The same two divisions in the processor's own 80-bit extended format.
uint32_t ExtendedFrames(uint32_t hundredths, int32_t frameRate) {
  const long double step = 100.0L / frameRate;
  return static_cast<uint32_t>(hundredths / step);
}

// The first t in [first, last] at which the two disagree, or `last` + 1 when there is none.
uint64_t FirstDifference(int32_t frameRate, uint64_t first, uint64_t last, uint64_t stride) {
  for (uint64_t t = first; t <= last; t += stride) {
    const auto hundredths = static_cast<uint32_t>(t);
    if (FramesInHundredths(hundredths, frameRate) != ExtendedFrames(hundredths, frameRate))
      return t;
  }
  return last + 1;
}

struct Range {
  const char* name;
  uint64_t first, last, stride;
};

const Range ranges[] = {
    {"every hundredth of a day", 0, 8639999, 1},
    {"the wrapped range of a clock set back", (uint64_t{1} << 32) - 8640000, UINT32_MAX, 1},
    {"the whole 32-bit range, sparsely", 0, UINT32_MAX, 9973},
};

// Each frame rate on a thread of its own, so that checking every t stays quick.
TEST(FramesInHundredths, MatchesTheExtendedFormatForEveryRate) {
  for (const Range& range : ranges) {
    std::vector<uint64_t> differences(31);
    std::vector<std::thread> workers;
    for (int32_t rate = 1; rate <= 30; ++rate)
      workers.emplace_back([&, rate] {
        differences[rate] = FirstDifference(rate, range.first, range.last, range.stride);
      });
    for (std::thread& worker : workers) worker.join();
    for (int32_t rate = 1; rate <= 30; ++rate)
      EXPECT_EQ(differences[rate], range.last + 1) << range.name << ": first difference at t "
                                                   << differences[rate] << ", " << rate << " fps";
  }
}

#endif

}  // namespace
