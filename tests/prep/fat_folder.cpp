#include "fat_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace prep_test {

namespace fs = std::filesystem;

namespace {

bool Run(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace

std::string FuseUnavailable() {
  const int device = open("/dev/fuse", O_RDWR | O_CLOEXEC);
  if (device < 0) return std::string("/dev/fuse: ") + std::strerror(errno);
  close(device);
  return "";
}

FatFolder::FatFolder(const fs::path& parent) : mountPoint_(parent / "stick") {
  const fs::path image = parent / "stick.img";
  fs::create_directories(mountPoint_);
  if (!Run("truncate -s 16M '" + image.string() + "'") ||
      !Run("mkfs.fat '" + image.string() + "'")) {
    problem_ = "mkfs.fat could not make " + image.string();
    return;
  }
  mounted_ = Run("fusefat -o rw+ '" + image.string() + "' '" + mountPoint_.string() + "'");
  if (!mounted_) problem_ = "fusefat could not mount " + image.string();
}

FatFolder::~FatFolder() {
  if (!mounted_) return;
  // The driver may still be busy with the last close for a moment.
  for (int attempt = 0; attempt < 50; ++attempt) {
    if (Run("fusermount -u '" + mountPoint_.string() + "'")) return;
    usleep(100000);
  }
}

}  // namespace prep_test
