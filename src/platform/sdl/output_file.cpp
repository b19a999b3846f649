#include "platform/output_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

// The unnamed file being written, and the name and folder it is to take.
int pending = -1;
std::string target;
std::string folder;

std::string SystemReason() {
  return std::strerror(errno);
}

std::string FolderOf(const std::string& name) {
  const size_t slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : name.substr(0, slash);
}

mode_t CurrentUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

// The mode the finished file takes: that of the file it replaces, else what the umask leaves of
// read and write for all.
mode_t FinalMode(bool replace) {
  struct stat existing;
  if (replace && stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
    return existing.st_mode & 07777;
  return 0666 & ~CurrentUmask();
}

// Links the unnamed file in under the name, failing when the name is taken.
bool LinkInPlace() {
  const std::string self = "/proc/self/fd/" + std::to_string(pending);
  return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// Replacing: linked under a fresh hidden name first, then renamed over the old file, so that
// the name always holds one whole file.
bool ReplaceInPlace(std::string& reason) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string hidden =
        folder + "/.kestrova-prep-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
    const std::string self = "/proc/self/fd/" + std::to_string(pending);
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, hidden.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      if (errno == EEXIST) continue;
      reason = SystemReason();
      return false;
    }
    if (rename(hidden.c_str(), target.c_str()) == 0) return true;
    reason = SystemReason();
    unlink(hidden.c_str());
    return false;
  }
  reason = "no free temporary name in the folder";
  return false;
}

}  // namespace

bool OutputNameTaken(std::string_view name) {
  struct stat status;
  return lstat(std::string(name).c_str(), &status) == 0;
}

bool OutputOpen(std::string_view name, std::string& reason) {
  OutputDiscard();
  target = name;
  folder = FolderOf(target);
  // Unnamed until it is complete: a run killed at any moment leaves nothing behind.
  pending = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (pending >= 0) return true;
  reason = errno == EOPNOTSUPP || errno == EISDIR
               ? "its folder's file system cannot hold an unnamed file while it is written"
               : SystemReason();
  return false;
}

bool OutputWrite(std::string_view bytes, std::string& reason) {
  while (!bytes.empty()) {
    const ssize_t written = write(pending, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = ENOSPC;
      reason = SystemReason();
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

OutputEnd OutputFinish(bool replace, std::string& reason) {
  if (fchmod(pending, FinalMode(replace)) != 0 || fsync(pending) != 0) {
    reason = SystemReason();
    OutputDiscard();
    return OutputEnd::failed;
  }
  bool placed = LinkInPlace();
  if (!placed && errno == EEXIST && !replace) {
    OutputDiscard();
    return OutputEnd::exists;
  }
  if (!placed && errno != EEXIST) reason = SystemReason();
  if (!placed && errno == EEXIST) placed = ReplaceInPlace(reason);
  OutputDiscard();
  if (!placed) return OutputEnd::failed;
  // The new name reaches the disk too.
  const int directory = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory >= 0) {
    fsync(directory);
    close(directory);
  }
  return OutputEnd::written;
}

void OutputDiscard() {
  if (pending < 0) return;
  close(pending);
  pending = -1;
}
