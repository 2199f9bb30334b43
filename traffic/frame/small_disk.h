#pragma once
// Tests only: a small file system of its own, so that a run meets a full
// disk where the test wants it.

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace traffic::testing {

// A small file system of its own, mounted for the test when the test may.
class SmallDisk {
 public:
  SmallDisk(const std::filesystem::path& where, const char* size) : path_(where) {
    std::filesystem::create_directory(path_);
    std::string options = "size=";
    options += size;
    if (::mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) == 0) {
      mounted_ = true;
    } else {
      reason_ = std::strerror(errno);
    }
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool mounted() const { return mounted_; }
  const std::string& reason() const { return reason_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  bool mounted_ = false;
  std::string reason_;
};

}  // namespace traffic::testing
