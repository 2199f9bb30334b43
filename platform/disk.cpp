// The system calls behind Disk.
#include "platform/disk.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_error.h"
#include "platform/no_replace_rename.h"
#include "platform/unique_fd.h"

namespace platform {
namespace {

// Each method is the system call it names; open, write, fsync and the folder's open are tried
// again on EINTR, while rename, link and unlink are called once.
class SystemDisk final : public Disk {
 public:
  int open(const char* path, int flags, mode_t mode) override {
    return retry_on_eintr([&] { return ::open(path, flags, mode); });
  }
  ssize_t write(int fd, const void* data, std::size_t size) override {
    return retry_on_eintr([&] { return ::write(fd, data, size); });
  }
  int sync(int fd) override {
    return retry_on_eintr([&] { return ::fsync(fd); });
  }
  int rename(const char* from, const char* to) override { return ::rename(from, to); }
  // platform::rename_no_replace returns an error number rather than setting errno, so it is put
  // into errno and -1 returned, the way every Disk call reports failure.
  int rename_no_replace(const char* from, const char* to) override {
    if (const int error_number = platform::rename_no_replace(from, to)) {
      errno = error_number;
      return -1;
    }
    return 0;
  }
  // linkat with flags 0 links the link `from` itself rather than the file it points to, as
  // Disk::link promises.
  int link(const char* from, const char* to) override {
    return ::linkat(AT_FDCWD, from, AT_FDCWD, to, 0);
  }
  int unlink(const char* path) override { return ::unlink(path); }
  // The folder is opened only to fsync it, which puts the names made or removed in it on the disk;
  // UniqueFd closes the descriptor on each return.
  int sync_folder(const char* folder) override {
    const UniqueFd dir(
        retry_on_eintr([&] { return ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
    if (!dir) return -1;
    return retry_on_eintr([&] { return ::fsync(dir.get()); });
  }
};

}  // namespace

Disk& system_disk() {
  // No state of its own: one for the whole program.
  static SystemDisk disk;
  return disk;
}

void sync_folder(Disk& disk, const std::filesystem::path& folder) {
  // errno is read at once, while it still holds the failed call's error.
  if (disk.sync_folder(folder.c_str()) != 0) throw FileError(errno, FileOp::sync, folder);
}

}  // namespace platform
