#include "prep/read/input_file.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/files.h"
#include "prep/read/file_path.h"

namespace {

constexpr size_t firstCapacity = size_t{1} << 16;

}  // namespace

FindingKind UnopenedReason(std::string_view name) {
  std::error_code code;
  const std::filesystem::path path = PathOf(name);
  if (!std::filesystem::exists(path, code)) return FindingKind::noSuchFile;
  if (!std::filesystem::is_regular_file(path, code)) return FindingKind::notRegularFile;
  return FindingKind::cannotBeRead;
}

InputBytes::~InputBytes() {
  std::free(data_);
}

bool ReadInput(std::string_view name, InputBytes& bytes, FindingKind& reason) {
  if (!FileOpen(name)) {
    reason = UnopenedReason(name);
    return false;
  }
  for (;;) {
    if (bytes.size_ == bytes.capacity_) {
      const size_t capacity = bytes.capacity_ == 0 ? firstCapacity : bytes.capacity_ * 2;
      // realloc moves a large block by remapping its pages, without a copy.
      char* grown = static_cast<char*>(std::realloc(bytes.data_, capacity));
      if (grown == nullptr) {
        FileClose();
        reason = FindingKind::tooLargeToRead;
        return false;
      }
      bytes.data_ = grown;
      bytes.capacity_ = capacity;
    }
    const ptrdiff_t count = FileRead(reinterpret_cast<uint8_t*>(bytes.data_ + bytes.size_),
                                     bytes.capacity_ - bytes.size_);
    if (count == 0) break;
    if (count < 0) {
      FileClose();
      reason = FindingKind::cannotBeRead;
      return false;
    }
    bytes.size_ += static_cast<size_t>(count);
  }
  FileClose();
  return true;
}
