// Leases through fcntl, taken with a little patience.
#include "platform/file_lease.h"

#include <fcntl.h>

#include <cerrno>
#include <thread>
#include <utility>

namespace platform {

std::optional<FileLease> FileLease::take(int fd, Kind kind, std::chrono::milliseconds patience) {
  const int type = kind == Kind::read ? F_RDLCK : F_WRLCK;
  const auto give_up = std::chrono::steady_clock::now() + patience;
  for (;;) {
    if (::fcntl(fd, F_SETLEASE, type) == 0) return FileLease(fd, type);
    // Anything but "open elsewhere just now" will not change by waiting.
    if (errno != EAGAIN && errno != EINTR) return std::nullopt;
    if (std::chrono::steady_clock::now() >= give_up) return std::nullopt;
    // A writer that opens the file for each line holds it for microseconds.
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
}

FileLease::FileLease(FileLease&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), type_(other.type_) {}

FileLease& FileLease::operator=(FileLease&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = std::exchange(other.fd_, -1);
    type_ = other.type_;
  }
  return *this;
}

bool FileLease::waited_for() const {
  // While a break is under way the lease reads as what it is broken to.
  return fd_ >= 0 && ::fcntl(fd_, F_GETLEASE) != type_;
}

void FileLease::release() {
  if (fd_ < 0) return;
  ::fcntl(std::exchange(fd_, -1), F_SETLEASE, F_UNLCK);
}

IgnoredSignal::IgnoredSignal(int sig) : sig_(sig) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(sig_, &ignore, &previous_);
}

IgnoredSignal::~IgnoredSignal() { ::sigaction(sig_, &previous_, nullptr); }

}  // namespace platform
