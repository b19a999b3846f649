#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/common/file_name.h"

namespace {

int openFile = -1;

}  // namespace

bool FileOpen(std::string_view name) {
  const char* fileName = AsFileName(name);
  if (fileName == nullptr) return false;
  const int descriptor = open(fileName, O_RDONLY | O_CLOEXEC | O_NOCTTY);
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
