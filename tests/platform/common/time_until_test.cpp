/*
 * Checks the wait from an exact time of day to a moment given in hundredths: zero once the moment
 * has come, and never above one second.
 */
#include "platform/common/time_until.h"

#include <gtest/gtest.h>

#include "support/row_name.h"

namespace {

struct SpanCase {
  const char* name;
  ExactTimeOfDay now;
  LocalTime moment;
  uint32_t microseconds;
};

// From 3000 microseconds to hundredth 1, which is 10000, leaves 7000. Midnight ahead is hour 24,
// so it stays later than 23:59. A clock set back an hour would give over 3600 seconds, cut to
// 1000000 microseconds.
const SpanCase spanCases[] = {
    {"the start of the next hundredth", {12, 0, 0, 3000}, {12, 0, 0, 1}, 7000},
    {"across a minute", {12, 0, 59, 999999}, {12, 1, 0, 0}, 1},
    {"the coming midnight", {23, 59, 59, 500000}, {24, 0, 0, 0}, 500000},
    {"a moment passed", {12, 0, 0, 20000}, {12, 0, 0, 1}, 0},
    {"the moment itself", {12, 0, 0, 10000}, {12, 0, 0, 1}, 0},
    {"the local time moved back an hour meanwhile", {11, 0, 0, 0}, {12, 0, 0, 50}, 1000000},
    {"exactly the longest wait", {12, 0, 0, 0}, {12, 0, 1, 0}, 1000000},
};

class MicrosecondsUntilMoment : public testing::TestWithParam<SpanCase> {};

TEST_P(MicrosecondsUntilMoment, CountsFromNowAndStayWithinTheLongestWait) {
  EXPECT_EQ(MicrosecondsUntil(GetParam().now, GetParam().moment), GetParam().microseconds);
}

INSTANTIATE_TEST_SUITE_P(, MicrosecondsUntilMoment, testing::ValuesIn(spanCases), RowName());

}  // namespace
