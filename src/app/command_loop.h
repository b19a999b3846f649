#pragma once
// The command loop: the tick while the clock runs, the pause, and one key command a pass.

#include <cstdint>

// Runs until Esc is read, the window's close was requested or the date changed while the clock
// ran.
void RunCommandLoop();

// Carries out the command of one key code; false when it was Esc, which leaves the loop.
bool DispatchKey(uint8_t code);
