#include "platform/keyboard.h"

#include <chrono>
#include <thread>

#include "platform/key_buffer.h"

namespace {

KeyBuffer windowKeys;

}  // namespace

KeyBuffer& WindowKeys() {
  return windowKeys;
}

// The buffer stays closed until the window opens; the window opens it empty.
void KeyStartUp() {}

bool KeyWaiting() {
  return windowKeys.Waiting();
}

uint8_t ReadKeyCode() {
  return windowKeys.Take();
}

void PauseMs(uint16_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
