/*
 * Turns both times of day into microseconds since midnight and limits their difference to the
 * allowed wait.
 */
#include "platform/common/time_until.h"

#include <algorithm>

#include "platform/keyboard.h"

namespace {

int64_t SecondOfDay(uint16_t hour, uint16_t minute, uint16_t second) {
  return (int64_t{hour} * 60 + minute) * 60 + second;
}

}  // namespace

uint32_t MicrosecondsUntil(const ExactTimeOfDay& now, const LocalTime& moment) {
  const int64_t from = SecondOfDay(now.hour, now.minute, now.second) * 1000000 + now.microsecond;
  const int64_t until =
      SecondOfDay(moment.hour, moment.minute, moment.second) * 1000000 + moment.hundredths * 10000;
  // Clamping comes before narrowing, since a negative difference would otherwise wrap into a huge
  // wait.
  return static_cast<uint32_t>(std::clamp<int64_t>(until - from, 0, int64_t{longestWaitMs} * 1000));
}
