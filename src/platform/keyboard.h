#pragma once
// Key polling on the reader window, and the loop's pause.

#include <cstdint>

// Starts the keyboard layer; it queues the window's keys from the moment the window opens.
void KeyStartUp();

bool KeyWaiting();
uint8_t ReadKeyCode();
void PauseMs(uint16_t milliseconds);
