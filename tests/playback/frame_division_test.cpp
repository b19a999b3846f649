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

// Walking every hundredth of a day once: where the frames go up, that hundredth is the first
// one of its frame, so the search must land on it (and the hundredth before gives fewer frames).
class FirstHundredths : public testing::TestWithParam<int32_t> {};

TEST_P(FirstHundredths, LandOnTheFirstHundredthOfEveryFrameOfADay) {
  const int32_t rate = GetParam();
  uint32_t previous = 0;
  uint32_t wrong = 0;
  for (uint32_t t = 1; t < 8640000; ++t) {
    const uint32_t frames = FramesInHundredths(t, rate);
    if (frames == previous) continue;
    ASSERT_EQ(frames, previous + 1) << "a frame skipped at t " << t;
    if (FirstHundredthsReaching(frames, rate) != t && wrong++ == 0) {
      ADD_FAILURE() << "frame " << frames << " first at t " << t << ", found at "
                    << FirstHundredthsReaching(frames, rate);
    }
    previous = frames;
  }
  EXPECT_EQ(wrong, 0u);
  EXPECT_EQ(FirstHundredthsReaching(0, rate), 0u);
}

INSTANTIATE_TEST_SUITE_P(, FirstHundredths, testing::Range(1, 31),
                         [](const testing::TestParamInfo<int32_t>& info) {
                           return "at_" + std::to_string(info.param) + "_fps";
                         });

struct BeyondCase {
  const char* name;
  int32_t frameRate;
  uint32_t frames;
  uint64_t hundredths;
};

const BeyondCase beyondCases[] = {
    {"the last frame of the 32-bit range at 25", 25, 1073741823, 4294967292},
    {"one frame more is never reached at 25", 25, 1073741824, hundredthsRange},
    {"the last frame of the 32-bit range at 30", 30, 1288490188, 4294967294},
    {"one frame more is never reached at 30", 30, 1288490189, hundredthsRange},
    {"the largest count at 1", 1, UINT32_MAX, hundredthsRange},
};

class FirstHundredthsBeyond : public testing::TestWithParam<BeyondCase> {};

TEST_P(FirstHundredthsBeyond, EndAtTheRangeOfTheElapsedHundredths) {
  EXPECT_EQ(FirstHundredthsReaching(GetParam().frames, GetParam().frameRate),
            GetParam().hundredths);
}

INSTANTIATE_TEST_SUITE_P(, FirstHundredthsBeyond, testing::ValuesIn(beyondCases), RowName());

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
