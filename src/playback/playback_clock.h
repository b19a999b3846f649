#pragma once
// The frame clock: reset, start, stop, the wall-clock tick, and re-finding the awaited entry
// after a seek made while stopped.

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

// Recomputes elapsedFrames from the wall clock against the start stamp; on a change of date
// nothing is changed, and the program is to end.
ClockOutcome UpdateElapsed();

// currentIndex := the first entry covering currentPosition, else the last one started before
// it, else unchanged; the entry is then awaited afresh.
void ResyncIndex();
