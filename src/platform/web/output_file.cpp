// kestrova-prep's output in the page's own in-memory files: written under a name beside the
// output that nothing else reads, then renamed. The page alone runs in that file system, so
// the name cannot be taken meanwhile, and each run's files are new: no run killed before can
// have left a temporary to remove.

#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

int pending = -1;
std::string target;
std::string partial;

std::string SystemReason() {
  return std::strerror(errno);
}

}  // namespace

bool OutputNameTaken(std::string_view name) {
  struct stat status;
  return lstat(std::string(name).c_str(), &status) == 0;
}

bool OutputOpen(std::string_view name, std::string& reason) {
  OutputDiscard();
  target = name;
  const size_t slash = target.rfind('/');
  partial = target.substr(0, slash + 1) + ".kestrova-prep-" +
            target.substr(slash == std::string::npos ? 0 : slash + 1);
  pending = open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (pending >= 0) return true;
  reason = SystemReason();
  return false;
}

bool OutputWrite(std::string_view bytes, std::string& reason) {
  while (!bytes.empty()) {
    const ssize_t written = write(pending, bytes.data(), bytes.size());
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
  if (!replace && OutputNameTaken(target)) {
    OutputDiscard();
    return OutputEnd::exists;
  }
  if (close(pending) != 0 || rename(partial.c_str(), target.c_str()) != 0) {
    reason = SystemReason();
    pending = -1;
    unlink(partial.c_str());
    return OutputEnd::failed;
  }
  pending = -1;
  return OutputEnd::written;
}

void OutputDiscard() {
  if (pending < 0) return;
  close(pending);
  pending = -1;
  unlink(partial.c_str());
}
