#include "platform/keyboard.h"

#include "platform/common/layer.h"
#include "platform/common/window_keys.h"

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
    SleepMs(milliseconds);
  }
}

void WaitForKeyOrClose() {
  HandleWindowEventsUntil([] { return KeyWaiting() || WindowCloseRequested(); });
}
