#include "prep/common/frame_rate.h"

#include <gtest/gtest.h>

#include "support/row_name.h"

namespace {

struct RateRow {
  const char* name;
  const char* text;
  bool parses;
  Rate rate;
  int32_t readerRate;
};

// 23.976 and 23.98 must both give 24000/1001, not the decimal as written, or frames would drift
// over a long film. Where parses is false, the last two columns are fillers that no check reads.
const RateRow rateRows[] = {
    {"whole", "25", true, {25, 1}, 25},
    {"film NTSC", "23.976", true, {24000, 1001}, 24},
    {"film NTSC short", "23.98", true, {24000, 1001}, 24},
    {"video NTSC", "29.97", true, {30000, 1001}, 30},
    {"double NTSC", "59.94", true, {60000, 1001}, 30},
    {"half of 25", "12.5", true, {25, 2}, 25},
    {"comma", "12,5", true, {25, 2}, 25},
    {"fifty", "50", true, {50, 1}, 25},
    {"sixty", "60", true, {60, 1}, 30},
    {"forty eight", "48", true, {48, 1}, 24},
    {"thirteen", "13", true, {13, 1}, 13},
    {"trailing zeros", "25.000", true, {25, 1}, 25},
    {"small", "0.5", true, {1, 2}, 1},
    {"zero", "0", false, {}, 0},
    {"too high", "1000.5", false, {}, 0},
    {"too many fraction digits", "23.9760001", false, {}, 0},
    {"sign", "-25", false, {}, 0},
    {"blank", " 25", false, {}, 0},
    {"empty", "", false, {}, 0},
    {"point only", ".", false, {}, 0},
};

class Rates : public testing::TestWithParam<RateRow> {};

TEST_P(Rates, ParseExactlyAndChooseTheReadersRate) {
  Rate rate;
  ASSERT_EQ(ParseRate(GetParam().text, rate), GetParam().parses);
  // A refused text has no rate to compare, so the row is done once the refusal is confirmed.
  if (!GetParam().parses) return;
  EXPECT_EQ(rate, GetParam().rate);
  EXPECT_EQ(ReaderRateFor(rate), GetParam().readerRate);
}

INSTANTIATE_TEST_SUITE_P(Table, Rates, testing::ValuesIn(rateRows), RowName());

TEST(RateNames, ReadAsTheyAreUsuallyWritten) {
  EXPECT_EQ(RateName({24000, 1001}), "23.976");
  EXPECT_EQ(RateName({30000, 1001}), "29.97");
  EXPECT_EQ(RateName({25, 2}), "12.5");
  EXPECT_EQ(RateName({1, 2}), "0.5");
  EXPECT_EQ(RateName({25, 1}), "25");
}

TEST(Scaling, RoundsHalvesAwayFromZeroWithoutOverflow) {
  EXPECT_EQ(Scaled(1, 1, 2), 1);
  EXPECT_EQ(Scaled(-1, 1, 2), -1);
  // 86313 * 24 * 1001 / 24000 is 86399.313, which rounds down to 86399.
  EXPECT_EQ(Scaled(86313, 24 * 1001, 24000), 86399);
  // Hours of a time at their most, times a rate's largest numerator: past 64 bits on the way.
  EXPECT_EQ(Scaled(INT64_C(3599999999999999), 30000000, 1000000000), INT64_C(108000000000000));
}

// Past the reader's clock by far: held at 2^62, with room to add to it.
TEST(Scaling, HoldsWhatLiesFarPastAnyClock) {
  EXPECT_EQ(Scaled(INT64_MAX, INT64_MAX, 3), INT64_C(1) << 62);
  EXPECT_EQ(Scaled(-INT64_MAX, INT64_MAX, 3), -(INT64_C(1) << 62));
  EXPECT_EQ(Scaled(INT64_C(1) << 40, INT64_C(1) << 30, 1), INT64_C(1) << 62);
}

}  // namespace
