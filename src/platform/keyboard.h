#pragma once
// Key polling on the reader window, and the loop's pauses: the window's events are handled
// while the program pauses or waits.

#include <cstdint>

#include "platform/local_clock.h"

// The key codes the program gives a meaning of its own.
inline constexpr uint8_t enterKey = 13;
inline constexpr uint8_t escapeKey = 27;
// Keys without a character of their own queue this code, then one that names the key.
inline constexpr uint8_t keyPairLead = 0;
// The second code of the pair a close request (and Alt+F4) queues.
inline constexpr uint8_t closeRequestKey = 107;

bool KeyWaiting();
// The oldest queued code; waits for one when none is queued, and gives 0 when no window is open.
uint8_t ReadKeyCode();
// Handles the window's events for `milliseconds`.
void PauseMs(uint16_t milliseconds);
// Handles the window's events until a key code is waiting or the close is requested; returns
// at once without a window.
void WaitForKeyOrClose();

// A wait for a moment never lasts longer than this.
inline constexpr uint16_t longestWaitMs = 1000;
// Handles the window's events until a key code is waiting, the close is requested, the system
// clock is set, or the local time of day reaches `moment` (24:00:00.00 is the coming midnight),
// and for at most longestWaitMs, however the local time moves meanwhile; returns at once
// without a window.
void WaitForKeyOrCloseUntil(const LocalTime& moment);
