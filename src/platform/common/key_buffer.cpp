/*
 * Keeps key codes in a ring, where the next free place lies count places after first, wrapped at
 * capacity.
 */
#include "platform/common/key_buffer.h"

#include "platform/keyboard.h"

void KeyBuffer::Queue(const uint8_t* newCodes, size_t newCount) {
  if (!open) return;
  for (size_t i = 0; i < newCount; ++i) {
    if (count == capacity) DropOldest();
    codes[(first + count) % capacity] = newCodes[i];
    ++count;
  }
}

uint8_t KeyBuffer::Take() {
  // This 0 equals the lead of a key pair, so Waiting tells the two apart.
  if (count == 0) return 0;
  const uint8_t code = codes[first];
  first = (first + 1) % capacity;
  --count;
  return code;
}

void KeyBuffer::SetOpen(bool isOpen) {
  open = isOpen;
  first = 0;
  count = 0;
}

void KeyBuffer::DropOldest() {
  // Dropping only the lead would leave 75 of the pair 0, 75 to be read as the character K.
  const size_t dropped = codes[first] == keyPairLead && count > 1 ? 2 : 1;
  first = (first + dropped) % capacity;
  count -= dropped;
}
