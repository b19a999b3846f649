#include "platform/output_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>

namespace {

// The file being written, and the name and folder it is to take. `temporary` names it while it
// has a name of its own: always where the folder's file system cannot hold an unnamed file, and
// for the moment between linking and renaming when it replaces one.
int pending = -1;
std::string target;
std::string folder;
std::string temporary;

constexpr std::string_view temporaryMark = ".kestrova-prep-";
constexpr std::string_view temporaryEnd = ".tmp";

std::string SystemReason() {
  return std::strerror(errno);
}

std::string FolderOf(const std::string& name) {
  const size_t slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : name.substr(0, slash);
}

// This machine's name, as far as it is letters, digits and hyphens: a folder on a share may be
// written from several machines, whose process numbers say nothing of one another.
std::string HostName() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return "host";
  std::string kept;
  for (const char* c = name; *c != '\0' && *c != '.'; ++c) {
    if (std::isalnum(static_cast<unsigned char>(*c)) != 0 || *c == '-') kept += *c;
  }
  return kept.empty() ? "host" : kept;
}

// The start of this machine's temporaries' names: ".kestrova-prep-HOST-"; a process number and
// an attempt follow, then ".tmp".
std::string TemporaryPrefix() {
  return std::string(temporaryMark) + HostName() + "-";
}

// The process that named the temporary `name` this machine's way, or 0 for any other name.
pid_t WriterOf(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix) || !name.ends_with(temporaryEnd)) return 0;
  name.remove_prefix(prefix.size());
  name.remove_suffix(temporaryEnd.size());
  const size_t dash = name.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == name.size()) return 0;
  const std::string_view attempt = name.substr(dash + 1);
  if (attempt.find_first_not_of("0123456789") != std::string_view::npos) return 0;
  pid_t process = 0;
  const auto [end, fault] = std::from_chars(name.data(), name.data() + dash, process);
  return fault == std::errc() && end == name.data() + dash && process > 0 ? process : 0;
}

// Removes the temporaries that runs of this user on this machine left in the folder when they
// were killed before they could: those whose process is gone.
void RemoveAbandonedTemporaries() {
  DIR* entries = opendir(folder.c_str());
  if (entries == nullptr) return;
  const std::string prefix = TemporaryPrefix();
  while (const dirent* entry = readdir(entries)) {
    const pid_t writer = WriterOf(entry->d_name, prefix);
    if (writer == 0 || writer == getpid() || kill(writer, 0) == 0 || errno != ESRCH) continue;
    struct stat status;
    if (fstatat(dirfd(entries), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(status.st_mode) && status.st_uid == geteuid()) {
      unlinkat(dirfd(entries), entry->d_name, 0);
    }
  }
  closedir(entries);
}

// A fresh name for a temporary in the output's folder that says whose it is.
std::string TemporaryName(int attempt) {
  return folder + "/" + TemporaryPrefix() + std::to_string(getpid()) + "-" +
         std::to_string(attempt) + std::string(temporaryEnd);
}

// Gives the file a temporary name by `place`, which fails with EEXIST for a name in use.
template <typename Place>
bool NameTemporary(Place place, std::string& reason) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = TemporaryName(attempt);
    if (place(temporary)) return true;
    const int error = errno;
    temporary.clear();
    if (error != EEXIST) {
      errno = error;
      reason = SystemReason();
      return false;
    }
  }
  reason = "no free temporary name in the folder";
  return false;
}

// The named temporary, where the file system cannot hold an unnamed one (FAT, many shares).
bool CreateNamedTemporary(std::string& reason) {
  return NameTemporary(
      [](const std::string& name) {
        pending = open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        return pending >= 0;
      },
      reason);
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

// Sets the mode, where the file system keeps one (FAT does not), and puts the bytes on disk.
bool Complete(bool replace) {
  const bool modeSet = fchmod(pending, FinalMode(replace)) == 0 || errno == EPERM ||
                       errno == ENOSYS || errno == EOPNOTSUPP;
  return modeSet && fsync(pending) == 0;
}

std::string SelfLink() {
  return "/proc/self/fd/" + std::to_string(pending);
}

// Links the unnamed file in under `name`, failing with EEXIST when the name is taken.
bool LinkUnnamed(const std::string& name) {
  return linkat(AT_FDCWD, SelfLink().c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// Moves the named temporary to the output's name unless that is taken, failing with EEXIST when
// it is: at once where the file system can, else by a link; where it has neither (FAT through a
// user-space driver), the name is looked at just before the rename.
bool MoveWithoutReplacing() {
  if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
    return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  if (link(temporary.c_str(), target.c_str()) == 0) return unlink(temporary.c_str()), true;
  if (errno != EPERM && errno != ENOSYS && errno != EOPNOTSUPP) return false;
  struct stat existing;
  if (lstat(target.c_str(), &existing) == 0) return errno = EEXIST, false;
  return rename(temporary.c_str(), target.c_str()) == 0;
}

// Puts the complete file under the output's name, replacing what is there when `replace` says
// so; the name always holds one whole file.
bool Place(bool replace, std::string& reason) {
  if (temporary.empty()) {
    if (LinkUnnamed(target)) return true;
    if (errno != EEXIST || !replace) return reason = SystemReason(), false;
    // No system call replaces a file by an unnamed one: it is named first.
    if (!NameTemporary(LinkUnnamed, reason)) return false;
  }
  const bool moved =
      replace ? rename(temporary.c_str(), target.c_str()) == 0 : MoveWithoutReplacing();
  if (!moved) return reason = SystemReason(), false;
  temporary.clear();
  return true;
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
  RemoveAbandonedTemporaries();
  // Unnamed until it is complete: a run killed at any moment leaves nothing behind.
  pending = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (pending >= 0) return true;
  if (errno == EOPNOTSUPP || errno == EISDIR) return CreateNamedTemporary(reason);
  reason = SystemReason();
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
  if (!Complete(replace)) {
    reason = SystemReason();
    OutputDiscard();
    return OutputEnd::failed;
  }
  const bool placed = Place(replace, reason);
  const bool taken = !placed && errno == EEXIST && !replace;
  OutputDiscard();
  if (taken) return reason.clear(), OutputEnd::exists;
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
  if (pending >= 0) close(pending);
  pending = -1;
  if (!temporary.empty()) unlink(temporary.c_str());
  temporary.clear();
}
