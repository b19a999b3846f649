#pragma once
// While the clock runs, the next moment at which the picture can change: when the position
// reaches the frame the scheduler waits for, or at the change of date, and at the latest a
// second after the last tick, which also catches a local time moved without a setting of the
// system clock (another time zone, summer time).

#include "platform/local_clock.h"

struct ChangeMoment {
  // The next tick acts already, or the clock has stopped: the loop takes its normal pause.
  bool dueNow;
  // Otherwise the local time of day from which a tick can act; 24:00:00.00 is the coming
  // midnight.
  LocalTime moment;
};

// Judged from the last tick.
ChangeMoment NextChangeMoment();
