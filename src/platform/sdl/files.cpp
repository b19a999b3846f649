#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/common/file_name.h"

namespace {

int openFile = -1;

}  // namespace

// Opened without blocking, so that a FIFO does not wait for a writer, and refused unless it is a
// regular file: a directory, a FIFO or a device opens fine on Linux but is no subtitle file.
// Reading then blocks again as usual.
bool FileOpen(std::string_view name) {
  const char* fileName = AsFileName(name);
  if (fileName == nullptr) return false;
  const int descriptor = open(fileName, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (descriptor < 0) return false;
  struct stat status;
  const int flags = fcntl(descriptor, F_GETFL);
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || flags < 0 ||
      fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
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
