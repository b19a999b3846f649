/*
 * Waits for keys, pauses and timed waits by running the window's message handling, through which
 * key presses reach the queue read here.
 */
#include "platform/keyboard.h"

#include <windows.h>

#include "platform/common/time_until.h"
#include "platform/win32/window.h"

bool KeyWaiting() {
  return WindowKeys().Waiting();
}

uint8_t ReadKeyCode() {
  HandleWindowMessagesUntil(KeyWaiting);
  return WindowKeys().Take();
}

void PauseMs(uint16_t milliseconds) {
  if (WindowOpen()) {
    HandleWindowMessagesFor(milliseconds);
  } else {
    Sleep(milliseconds);
  }
}

namespace {

bool KeyOrCloseWaiting() {
  return KeyWaiting() || WindowCloseRequested();
}

}  // namespace

void WaitForKeyOrClose() {
  HandleWindowMessagesUntil(KeyOrCloseWaiting);
}

void WaitForKeyOrCloseUntil(const LocalTime& moment) {
  // The time left is worked out once, from the clock's reading at the call.
  HandleWindowMessagesUntil(KeyOrCloseWaiting, MicrosecondsUntil(ReadExactTimeOfDay(), moment));
}
