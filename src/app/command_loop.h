#pragma once
// The command loop: the tick while the clock runs, the pause, and one key command a pass.

#include <cstdint>

// Runs until Esc is read or the window's close was requested.
void RunCommandLoop();

// Carries out the command of one key code; false when it was Esc, which leaves the loop.
bool DispatchKey(uint8_t code);
