#include "platform/common/file_name.h"

#include <cstddef>
#include <cstring>

namespace {

// Longer than any path the systems' calls accept.
constexpr size_t nameCapacity = 4096;
char nameBuffer[nameCapacity];

}  // namespace

const char* AsFileName(std::string_view name) {
  if (name.size() >= nameCapacity || name.find('\0') != std::string_view::npos) return nullptr;
  std::memcpy(nameBuffer, name.data(), name.size());
  nameBuffer[name.size()] = '\0';
  return nameBuffer;
}
