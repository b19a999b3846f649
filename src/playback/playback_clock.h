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

// Recomputes elapsedFrames from the wall clock against the start stamp. A change of date ends
// the program with exit code 0.
void UpdateElapsed();

// currentIndex := the first entry covering currentPosition, else the last one started before
// it, else unchanged; the entry is then awaited afresh.
void ResyncIndex();
