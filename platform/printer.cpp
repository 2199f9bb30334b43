#include "platform/printer.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/out_stream.h"

namespace platform {
namespace {

// Lines without an end still reach the printer in pieces of this size.
constexpr std::size_t hold_limit = 1 << 16;

}  // namespace

Printer::~Printer() {
  if (fd_ < 0) return;
  write_all(fd_, pending_);
  ::close(fd_);
}

void Printer::write(std::string_view bytes) {
  if (fd_ < 0) {
    do {
      fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) throw FileError("Device unavailable", errno);
  }
  pending_.append(bytes);
  if (pending_.size() >= hold_limit) flush();
}

void Printer::flush() {
  if (fd_ < 0 || pending_.empty()) return;
  std::string bytes;
  bytes.swap(pending_);
  if (!write_all(fd_, bytes)) throw FileError("Device I/O error", errno);
}

}  // namespace platform
