/*
 * Feeds one shared buffer from key presses, typed characters and close requests; a one-shot flag
 * joins press to character.
 */
#include "platform/common/window_keys.h"

#include "platform/keyboard.h"

namespace {

KeyBuffer windowKeys;
bool closeRequested = false;
bool dropNextCharacter = false;

}  // namespace

KeyBuffer& WindowKeys() {
  return windowKeys;
}

void OpenWindowKeys() {
  closeRequested = false;
  dropNextCharacter = false;
  windowKeys.SetOpen(true);
}

void CloseWindowKeys() {
  windowKeys.SetOpen(false);
}

void QueueKeyPress(const uint8_t* codes, size_t count) {
  // A press without codes clears a flag left over from a key that typed nothing.
  dropNextCharacter = count > 0;
  windowKeys.Queue(codes, count);
}

bool DropTypedCharacter() {
  const bool drop = dropNextCharacter;
  dropNextCharacter = false;
  return drop;
}

void QueueTypedCharacter(const uint8_t* codes, size_t count) {
  if (!DropTypedCharacter()) windowKeys.Queue(codes, count);
}

void RequestClose() {
  // Raised first, so a reader woken by the pair finds it set.
  closeRequested = true;
  constexpr uint8_t closePair[2] = {keyPairLead, closeRequestKey};
  windowKeys.Queue(closePair, 2);
}

bool WindowCloseRequested() {
  return closeRequested;
}
