/*
 * Builds the pauses and key reads on the layer's event handling: each wait passes a condition that
 * ends it.
 */
#include "platform/keyboard.h"

#include "platform/common/layer.h"
#include "platform/common/time_until.h"
#include "platform/common/window_keys.h"

bool KeyWaiting() {
  return WindowKeys().Waiting();
}

uint8_t ReadKeyCode() {
  HandleWindowEventsUntil(KeyWaiting);
  // The wait also returns when no window is open, and Take then gives 0 if nothing is queued.
  return WindowKeys().Take();
}

namespace {

bool Never() {
  return false;
}

bool KeyOrCloseWaiting() {
  return KeyWaiting() || WindowCloseRequested();
}

}  // namespace

void PauseMs(uint16_t milliseconds) {
  if (WindowOpen()) {
    // The condition stays false, so window events are handled for the whole pause.
    HandleWindowEventsWithin(Never, uint32_t{milliseconds} * 1000, false);
  } else {
    SleepMs(milliseconds);
  }
}

void WaitForKeyOrClose() {
  HandleWindowEventsUntil(KeyOrCloseWaiting);
}

void WaitForKeyOrCloseUntil(const LocalTime& moment) {
  if (!WindowOpen()) return;
  HandleWindowEventsWithin(KeyOrCloseWaiting, MicrosecondsUntil(ReadExactTimeOfDay(), moment),
                           true);
}
