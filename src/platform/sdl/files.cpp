#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

int openFile = -1;

// The name as a C string; names longer than a path component allows cannot be opened anyway.
constexpr size_t nameCapacity = 4096;
char nameBuffer[nameCapacity];

}  // namespace

bool FileOpen(std::string_view name) {
  if (name.size() >= nameCapacity || name.find('\0') != std::string_view::npos) return false;
  std::memcpy(nameBuffer, name.data(), name.size());
  nameBuffer[name.size()] = '\0';
  const int descriptor = open(nameBuffer, O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0) return false;
  // A directory or a device opens fine on Linux but is no subtitle file.
  struct stat status;
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(descriptor);
    return false;
  }
  openFile = descriptor;
  return true;
}

ptrdiff_t FileRead(uint8_t* buffer, size_t capacity) {
  for (;;) {
    const ssize_t count = read(openFile, buffer, capacity);
    if (count >= 0) return count;
    if (errno != EINTR) return -1;
  }
}

void FileClose() {
  if (openFile < 0) return;
  close(openFile);
  openFile = -1;
}
