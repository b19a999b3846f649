#pragma once
// A folder on a FAT file system, as on a USB stick: an image made with mkfs.fat and mounted
// through the user-space driver fusefat, unmounted again when the folder goes.

#include <filesystem>
#include <string>

namespace prep_test {

class FatFolder {
 public:
  // Mounts a fresh FAT image under `parent`; `Mounted()` tells whether it could, and `Problem()`
  // why not.
  explicit FatFolder(const std::filesystem::path& parent);
  ~FatFolder();
  FatFolder(const FatFolder&) = delete;
  FatFolder& operator=(const FatFolder&) = delete;

  bool Mounted() const { return mounted_; }
  const std::string& Problem() const { return problem_; }
  const std::filesystem::path& Path() const { return mountPoint_; }

 private:
  std::filesystem::path mountPoint_;
  bool mounted_ = false;
  std::string problem_;
};

// Why FUSE cannot be used here ("/dev/fuse: No such file or directory"), or empty when it can:
// the one reason for a FAT test to be skipped.
std::string FuseUnavailable();

}  // namespace prep_test
