/*
 * A locked ring of key codes: Queue adds, Take blocks until there is one, and Waiting reads an
 * atomic count.
 */
#include "platform/key_buffer.h"

void KeyBuffer::Queue(const uint8_t* newCodes, size_t newCount) {
  {
    const std::lock_guard<std::mutex> guard(lock);
    if (!open) return;
    for (size_t i = 0; i < newCount; ++i) {
      if (count == capacity) DropOldest();
      // First 30 and count 2 give slot 1.
      codes[(first + count) % capacity] = newCodes[i];
      ++count;
    }
    waitingCount = count;
  }
  queued.notify_one();
}

bool KeyBuffer::Waiting() const {
  return waitingCount > 0;
}

uint8_t KeyBuffer::Take() {
  std::unique_lock<std::mutex> guard(lock);
  queued.wait(guard, [this] { return count > 0 || !open; });
  if (count == 0) return 0;
  const uint8_t code = codes[first];
  first = (first + 1) % capacity;
  --count;
  waitingCount = count;
  return code;
}

void KeyBuffer::SetOpen(bool isOpen) {
  {
    const std::lock_guard<std::mutex> guard(lock);
    open = isOpen;
    first = 0;
    count = 0;
    waitingCount = 0;
  }
  // Wakes a blocked Take, which returns 0 once closed.
  queued.notify_all();
}

void KeyBuffer::DropOldest() {
  // A 0 leads a pair, whose second code alone would read as a plain key.
  const size_t dropped = codes[first] == 0 && count > 1 ? 2 : 1;
  first = (first + dropped) % capacity;
  count -= dropped;
}
