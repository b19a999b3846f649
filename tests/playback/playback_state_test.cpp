/*
 * Checks that the current position is the sum of base, elapsed frames and adjustment, wrapping in
 * 32 bits where it overflows.
 */
#include "playback/playback_state.h"

#include <gtest/gtest.h>

#include <string>

#include "support/row_name.h"

namespace {

struct SumCase {
  int32_t base, elapsed, adjustment, position;
};

// INT32_MAX + 359999 + INT32_MAX is 4294967296 + 359997, so 359997 is left after the wrap.
// Negative sums stay negative; they are not clamped here.
const SumCase sumCases[] = {
    {0, 0, 0, 0},
    {100, 25, -40, 85},
    {0, 0, -40, -40},
    {INT32_MAX, 1, 0, INT32_MIN},  // wraps, as 32-bit two's complement does
    {INT32_MAX, 359999, INT32_MAX, 359997},
    {0, 5, INT32_MIN, INT32_MIN + 5},
    {INT32_MIN, 0, -1, INT32_MAX},
};

class CurrentPosition : public testing::TestWithParam<SumCase> {
 protected:
  void SetUp() override {
    // Starts from a default state so that nothing carries over from the row before.
    playback = PlaybackState{};
    playback.basePosition = GetParam().base;
    playback.elapsedFrames = GetParam().elapsed;
    playback.adjustment = GetParam().adjustment;
  }
};

TEST_P(CurrentPosition, IsTheWrappingSumOfItsThreeParts) {
  EXPECT_EQ(currentPosition(), GetParam().position);
}

// "100_plus_25_plus_minus_40".
INSTANTIATE_TEST_SUITE_P(, CurrentPosition, testing::ValuesIn(sumCases),
                         [](const testing::TestParamInfo<SumCase>& info) {
                           const SumCase& row = info.param;
                           // Test names may not hold signs, so the sum is spelt out in words.
                           return SpeltName(std::to_string(row.base) + "+" +
                                            std::to_string(row.elapsed) + "+" +
                                            std::to_string(row.adjustment));
                         });

}  // namespace
