// The folder lock through flock(2) on the folder's own descriptor.
#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

namespace platform {

FolderLock::FolderLock(const std::filesystem::path& folder)
    : fd_(retry_on_eintr(
          [&] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); })) {
  if (!fd_) return;
  if (retry_on_eintr([&] { return ::flock(fd_.get(), LOCK_EX | LOCK_NB); }) == 0) {
    state_ = State::held;
  } else if (errno == EWOULDBLOCK) {
    state_ = State::busy;
  }
}

}  // namespace platform
