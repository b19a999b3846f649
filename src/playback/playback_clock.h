#pragma once
// The frame clock: reset, start, stop, the wall-clock tick, and re-finding the awaited entry
// after a seek made while stopped.

#include <cstdint>

// Position 0, stopped, index 0; clears the window and draws the time label.
void ResetPlayback();

// Runs the clock from the local date and time of day now; clears the window, and the entry at
// currentIndex is drawn afresh once due.
void StartPlayback();

// Folds the elapsed frames and the seeks into basePosition (never below 0), then clears the
// window and draws the time label.
void StopPlayback();

// Clears the window and draws the time label of currentPosition.
void RedrawClockFace();

enum class ClockOutcome { sameDate, dateChanged };

// elapsedFrames counts modulo this: 4 hours at 25 frames per second.
inline constexpr int32_t elapsedFramesWrap = 360000;

// What the last tick read: the local time of day and the hundredths since the start (wrapped as
// unsigned when the clock was set back).
struct TickReading {
  uint32_t timeOfDay;  // hundredths since midnight
  uint32_t elapsed;
};
const TickReading& LastTick();

// Recomputes elapsedFrames from the wall clock against the start stamp; on a change of date
// nothing is changed, and the program is to end.
ClockOutcome UpdateElapsed();

// currentIndex := the first entry covering currentPosition, else the last one started before
// it, else unchanged; the entry is then awaited afresh.
void ResyncIndex();
