#include "platform/keyboard.h"

#include <windows.h>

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

void WaitForKeyOrClose() {
  HandleWindowMessagesUntil([] { return KeyWaiting() || WindowCloseRequested(); });
}
