#pragma once
// The reader window's key buffer: filled by the window thread, read by the program.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>

class KeyBuffer {
 public:
  static constexpr size_t capacity = 31;

  // Queues `count` codes (one code or a key pair) together. A code that finds the buffer full
  // drops the oldest code, or the oldest key pair when the oldest code is 0.
  void Queue(const uint8_t* codes, size_t count);
  // True while a code is queued; reads without the lock, a stale answer only delays a key.
  bool Waiting() const;
  // The oldest code, waiting until one is queued; 0 at once when the buffer is closed.
  uint8_t Take();
  // Opens the buffer empty for a new window, or closes it when the window goes; a closed
  // buffer queues nothing.
  void SetOpen(bool open);

 private:
  void DropOldest();

  mutable std::mutex lock;
  std::condition_variable queued;
  uint8_t codes[capacity] = {};
  size_t first = 0;
  size_t count = 0;
  std::atomic<size_t> waitingCount{0};
  bool open = false;
};

// The buffer of the reader window.
KeyBuffer& WindowKeys();
