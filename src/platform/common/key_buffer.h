#pragma once
// The reader window's key buffer: the window's key events queue codes, the program takes them.

#include <cstddef>
#include <cstdint>

class KeyBuffer {
 public:
  static constexpr size_t capacity = 31;

  // Queues `count` codes (one code or a key pair) together. A code that finds the buffer full
  // drops the oldest code, or the oldest key pair when the oldest code is 0.
  void Queue(const uint8_t* codes, size_t count);
  bool Waiting() const { return count > 0; }
  // The oldest code; 0 when none is queued.
  uint8_t Take();
  // Opens the buffer empty for a new window, or closes it when the window goes; a closed
  // buffer queues nothing.
  void SetOpen(bool open);

 private:
  void DropOldest();

  uint8_t codes[capacity] = {};
  size_t first = 0;
  size_t count = 0;
  bool open = false;
};
