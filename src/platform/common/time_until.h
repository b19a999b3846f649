#pragma once
// How long a wait for a local time of day lasts, from the time of day the system tells now.

#include <cstdint>

#include "platform/local_clock.h"

struct ExactTimeOfDay {
  uint16_t hour;
  uint16_t minute;
  uint16_t second;
  uint32_t microsecond;
};

// Each layer reads it beside its local clock, from the same system clock.
ExactTimeOfDay ReadExactTimeOfDay();

// Microseconds from `now` until `moment`, both times of day of one date (`moment` may be
// 24:00:00.00); 0 once it has passed, and never more than longestWaitMs, whatever moved the
// local time since the moment was chosen.
uint32_t MicrosecondsUntil(const ExactTimeOfDay& now, const LocalTime& moment);
