/*
 * Opens a log read-only for pruning, records its FileId for comparison with other names, and hints
 * sequential access to the kernel.
 */
#include "traffic/prune/log_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "traffic/prune/file_fault.h"

namespace traffic::prune {

LogSource::LogSource(const std::string& path) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd_ < 0) throw FileFault{errno};
  struct stat st {};
  if (::fstat(fd_, &st) != 0) {
    const int error_number = errno;
    ::close(fd_);
    throw FileFault{error_number};
  }
  id_ = FileId{st.st_dev, st.st_ino};
  ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
}

LogSource::~LogSource() {
  if (fd_ >= 0) ::close(fd_);
}

// Returns 0 at end of file and may return fewer than n bytes. It retries after EINTR and throws
// FileFault with errno on any other failure.
std::size_t LogSource::read(char* buffer, std::size_t n) {
  for (;;) {
    const ssize_t got = ::read(fd_, buffer, n);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) throw FileFault{errno};
  }
}

}  // namespace traffic::prune
