#include "playback/playback_state.h"

#include <gtest/gtest.h>

namespace {

struct SumCase {
  int32_t base, elapsed, adjustment, position;
};

const SumCase sumCases[] = {
    {0, 0, 0, 0},
    {100, 25, -40, 85},
    {0, 0, -40, -40},
    {INT32_MAX, 1, 0, INT32_MIN},  // wraps, as 32-bit two's complement does
    {INT32_MAX, 359999, INT32_MAX, 359997},
    {0, 5, INT32_MIN, INT32_MIN + 5},
    {INT32_MIN, 0, -1, INT32_MAX},
};

TEST(CurrentPosition, IsTheWrappingSumOfItsThreeParts) {
  for (const SumCase& row : sumCases) {
    playback = PlaybackState{};
    playback.basePosition = row.base;
    playback.elapsedFrames = row.elapsed;
    playback.adjustment = row.adjustment;
    EXPECT_EQ(currentPosition(), row.position)
        << row.base << " + " << row.elapsed << " + " << row.adjustment;
  }
}

}  // namespace
