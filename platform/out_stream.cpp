/*
 * Sends a buffered OutStream's bytes to its descriptor; write_all loops so that short or
 * interrupted writes still send every byte.
 */
#include "platform/out_stream.h"

#include <cerrno>
#include <unistd.h>

namespace platform {

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A short write moves past what went out, and the loop writes the rest.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

void OutStream::flush() {
  if (fd_ < 0) return;
  // After one failure the stream stays broken: later flushes drop their bytes unwritten.
  if (!broken_ && !write_all(fd_, pending_)) broken_ = true;
  pending_.clear();
}

}  // namespace platform
