#include "platform/keyboard.h"

#include <chrono>
#include <thread>

void KeyStartUp() {}
bool KeyWaiting() { return false; }
uint8_t ReadKeyCode() { return 0; }
void PauseMs(uint16_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
