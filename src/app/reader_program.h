#pragma once
// The program from start-up to shutdown, kept apart from main() so that it can be driven whole.

// Sets the platform up, loads the subtitles, opens the reader window, resets the clock, runs the
// command loop and closes the window. Returns the exit code: 0, or 1 when no window could open.
int RunReader(int argc, char** argv);
