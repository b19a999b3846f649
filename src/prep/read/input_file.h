#pragma once
// The input file's bytes, read whole through the platform's file reading.

#include <cstddef>
#include <string>
#include <string_view>

#include "prep/common/findings.h"

// A growing block of bytes that moves, rather than copies, as it grows where the system allows
// it, so that a large file is not held twice while it is read.
class InputBytes {
 public:
  InputBytes() = default;
  InputBytes(const InputBytes&) = delete;
  InputBytes& operator=(const InputBytes&) = delete;
  ~InputBytes();

  std::string_view View() const { return {data_, size_}; }

 private:
  friend bool ReadInput(std::string_view name, InputBytes& bytes, FindingKind& reason);
  char* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

// Why the file `name` cannot be opened: noSuchFile, notRegularFile or cannotBeRead.
FindingKind UnopenedReason(std::string_view name);

// Reads the file `name`; false with the reason (as UnopenedReason's, or tooLargeToRead)
// otherwise.
bool ReadInput(std::string_view name, InputBytes& bytes, FindingKind& reason);
