#include "playback/frame_division.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <tuple>

#include "support/division_rows.h"
#include "support/row_name.h"

namespace {

class FrameDivision : public testing::TestWithParam<DivisionCase> {};

TEST_P(FrameDivision, GivesTheExtendedDivisionsResult) {
  EXPECT_EQ(FramesInHundredths(GetParam().hundredths, GetParam().frameRate), GetParam().frames);
}

INSTANTIATE_TEST_SUITE_P(, FrameDivision, testing::ValuesIn(divisionCases), RowName());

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

// A range of t and a frame rate: each its own test, so that CTest checks them side by side.
class ExtendedFormat : public testing::TestWithParam<std::tuple<Range, int32_t>> {};

TEST_P(ExtendedFormat, GivesTheSameFramesOverTheRange) {
  const auto& [range, rate] = GetParam();
  const uint64_t difference = FirstDifference(rate, range.first, range.last, range.stride);
  EXPECT_EQ(difference, range.last + 1) << "first difference at t " << difference;
}

std::string RangeAndRateName(const testing::TestParamInfo<ExtendedFormat::ParamType>& info) {
  const auto& [range, rate] = info.param;
  return TestName(range.name) + "_at_" + std::to_string(rate) + "_fps";
}

INSTANTIATE_TEST_SUITE_P(, ExtendedFormat,
                         testing::Combine(testing::ValuesIn(ranges), testing::Range(1, 31)),
                         RangeAndRateName);

#endif

}  // namespace
