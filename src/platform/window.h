#pragma once
// The reader window and the thread it lives on: the thread opens the window, waits for its
// events, queues its keys and shows the back buffer the program draws into.

#include <cstdint>
#include <mutex>
#include <string_view>
#include <vector>

// Starts the window thread, which starts the video system and finds the faces meanwhile.
void WindowStartUp();

// Opens the window centred on the screen; an empty reason when it opened, otherwise why not.
std::string_view OpenWindow(uint16_t width, uint16_t height, std::string_view caption);

// Closes the window and ends the window thread; returns once both are gone.
void CloseWindow();

// True when called on the window thread itself: Xlib ends the program from there when the
// display goes away.
bool OnWindowThread();
// Lets the program end from the window thread, which cannot wait for itself.
void AbandonWindowThread();

bool WindowCloseRequested();

// The window's drawing as palette indexes, row by row; drawn under its lock.
struct BackBuffer {
  std::mutex lock;
  std::vector<uint8_t> pixels;
  int width = 0;
  int height = 0;
};

BackBuffer& WindowBackBuffer();

// Has the window show the back buffer soon; the requests of a burst of drawing coalesce.
void ShowBackBuffer();
