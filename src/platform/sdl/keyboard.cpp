/*
 * Takes key codes from the window's queue, with waits and pauses running its event handling.
 */
#include "platform/keyboard.h"

#include <SDL_timer.h>

#include "platform/sdl/window.h"

bool KeyWaiting() {
  return WindowKeys().Waiting();
}

uint8_t ReadKeyCode() {
  HandleWindowEventsUntil(KeyWaiting);
  return WindowKeys().Take();
}

void PauseMs(uint16_t milliseconds) {
  if (WindowOpen()) {
    HandleWindowEventsFor(milliseconds);
  } else {
    // With no window there are no events to handle.
    SDL_Delay(milliseconds);
  }
}

void WaitForKeyOrClose() {
  HandleWindowEventsUntil([] { return KeyWaiting() || WindowCloseRequested(); });
}
