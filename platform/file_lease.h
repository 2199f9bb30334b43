#pragma once
// File leases (fcntl F_SETLEASE). While a read lease is held, a process
// that opens the file for writing waits inside open() until it is let go;
// while a write lease is held, so does one that opens it at all. That holds
// a writer back for the moment a file changes hands, without its knowing.
// Leases are only for a file's owner (or a process with CAP_LEASE), and
// only where no other process has the file open in a conflicting way.

#include <chrono>
#include <csignal>
#include <optional>

namespace platform {

class FileLease {
 public:
  enum class Kind { read, write };

  // Tries again while another process has the file open in the way, until
  // `patience` has passed; nothing when it cannot be had.
  static std::optional<FileLease> take(int fd, Kind kind, std::chrono::milliseconds patience);

  FileLease(FileLease&& other) noexcept;
  FileLease& operator=(FileLease&& other) noexcept;
  FileLease(const FileLease&) = delete;
  ~FileLease() { release(); }

  // Another process waits in open() for this lease.
  bool waited_for() const;
  // Lets waiting openers go on; a second call does nothing. The kernel
  // breaks a lease itself when someone has waited for it longer than
  // /proc/sys/fs/lease-break-time (45 s by default): hold one for moments.
  void release();

 private:
  FileLease(int fd, int type) : fd_(fd), type_(type) {}
  int fd_ = -1;
  int type_ = 0;
};

// While it lives the signal is ignored. The kernel tells a lease holder by
// SIGIO that someone waits, and SIGIO's default is to end the process.
class IgnoredSignal {
 public:
  explicit IgnoredSignal(int sig);
  ~IgnoredSignal();
  IgnoredSignal(const IgnoredSignal&) = delete;
  IgnoredSignal& operator=(const IgnoredSignal&) = delete;

 private:
  int sig_;
  struct sigaction previous_ {};
};

}  // namespace platform
