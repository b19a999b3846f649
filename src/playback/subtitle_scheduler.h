#pragma once
// Tick by tick, what the reader window shows while the clock runs.

// Draws the entry at currentIndex once it is due, or retires it at its end frame on a later
// tick; stops the clock when the table is used up.
void ShowDueSubtitle();
