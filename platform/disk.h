#pragma once
// The operations that change what a disk holds after a crash: creating,
// writing, syncing, naming and unnaming files, and syncing folders. Code
// whose files must survive a power cut goes through a Disk, so that a test
// can record these operations and rebuild every state a crash can leave.
// Each call behaves as the system call it names: -1 with errno on failure.

#include <sys/types.h>

#include <cstddef>
#include <filesystem>

namespace platform {

class Disk {
 public:
  virtual ~Disk() = default;
  // open(2); the descriptor, or -1.
  virtual int open(const char* path, int flags, mode_t mode) = 0;
  virtual ssize_t write(int fd, const void* data, std::size_t size) = 0;
  // fsync(2): the file's bytes and size are on the disk.
  virtual int sync(int fd) = 0;
  // rename(2): `to` is replaced when it exists.
  virtual int rename(const char* from, const char* to) = 0;
  // Never replaces `to`: EEXIST when it exists (see no_replace_rename.h).
  virtual int rename_no_replace(const char* from, const char* to) = 0;
  // link(2), without following a link `from`.
  virtual int link(const char* from, const char* to) = 0;
  virtual int unlink(const char* path) = 0;
  // The names made or removed in `folder` are on the disk.
  virtual int sync_folder(const char* folder) = 0;
};

// The system's own calls.
Disk& system_disk();

// disk.sync_folder; throws FileError (sync) naming the folder.
void sync_folder(Disk& disk, const std::filesystem::path& folder);

}  // namespace platform
