/*
 * Wraps POSIX open, read, write, close and unlink so that every failure throws RuntimeStop with a
 * DOS error number and a location such as "open of A:\VESKA\AL". InFile hands out raw bytes and
 * retries interrupted reads. OutFile collects bytes in pending_, and each line_done marks where a
 * whole line ends. flush writes only up to the last mark; when a write fails, it keeps the whole
 * lines already on disk and truncates a cut one. Callers write a line and then call line_done;
 * close flushes and reports a failed close, while the destructor flushes and swallows any stop.
 */
#include "vuvodad/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace vuvodad {

namespace {

// Lines stay in memory until the whole lines pending reach this many bytes, so a short file
// reaches the disk only at flush or close.
constexpr std::size_t flush_threshold = 16384;

}  // namespace

// Any errno not listed here, such as EACCES, EPERM, EISDIR or EROFS, becomes access denied (5).
int dos_error_for(int errno_value) {
  switch (errno_value) {
    case ENOENT:
      return file_not_found;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return path_not_found;
    case ENOSPC:
    case EDQUOT:
    case EIO:
    case EFBIG:
      return disk_write_error;
    default:
      return access_denied;
  }
}

// Bases are built before members, so location_ still holds its text when the message is made and
// is only then moved into location.
RuntimeStop::RuntimeStop(int code_, std::string location_)
    : platform::Failure(runtime_error_message(code_, location_)),
      code(code_),
      location(std::move(location_)) {}

std::string runtime_error_message(int code, std::string_view location) {
  char number[8];
  // Keeps three zero-padded digits: 2 gives "002" and 101 gives "101".
  std::snprintf(number, sizeof number, "%03d", code % 1000);
  std::string text = "Runtime error ";
  text.append(number);
  text.append(" at ");
  text.append(location);
  text.push_back('.');
  return text;
}

InFile::InFile(const std::filesystem::path& path, std::string dos_name)
    : dos_name_(std::move(dos_name)) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) throw RuntimeStop(dos_error_for(errno), "open of " + dos_name_);
  struct stat info {};
  // A read-only open of a directory succeeds on POSIX, so fstat is what refuses it. The descriptor
  // is closed here because a throwing constructor runs no destructor.
  if (::fstat(fd_, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    throw RuntimeStop(access_denied, "open of " + dos_name_);
  }
}

InFile::~InFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::size_t InFile::read(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, size);
    if (n >= 0) return static_cast<std::size_t>(n);
    // EINTR retries the read; a return of 0 (end of file) is passed back as it is.
    if (errno != EINTR) throw RuntimeStop(disk_read_error, "read of " + dos_name_);
  }
}

OutFile::OutFile(const std::filesystem::path& path, std::string dos_name, Mode mode)
    : dos_name_(std::move(dos_name)) {
  // append_existing has no O_CREAT, so a missing file fails with ENOENT and stops with 2.
  const int flags = mode == Mode::create ? O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC
                                         : O_WRONLY | O_APPEND | O_CLOEXEC;
  fd_ = ::open(path.c_str(), flags, 0666);
  const char* what = mode == Mode::create ? "create of " : "append to ";
  if (fd_ < 0) throw RuntimeStop(dos_error_for(errno), what + dos_name_);
  struct stat info {};
  if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    throw RuntimeStop(access_denied, what + dos_name_);
  }
  // committed_ is the file length known to end in a whole line: 0 after truncation, or the old
  // size when appending.
  committed_ = static_cast<std::uint64_t>(info.st_size);
}

OutFile::~OutFile() {
  if (fd_ < 0) return;
  try {
    // If this flush fails, the whole lines stay on disk and any cut line has already been
    // truncated.
    flush();
  } catch (const RuntimeStop&) {
    // Nothing more can be saved; the lines already on the disk are whole.
  }
  ::close(fd_);
}

void OutFile::write(std::string_view bytes) { pending_.append(bytes); }

void OutFile::line_done() {
  // line_ends_ records every line end since the last flush, so a failed flush can go back to the
  // last whole line.
  line_end_ = pending_.size();
  line_ends_.push_back(line_end_);
  if (line_end_ >= flush_threshold) flush();
}

void OutFile::flush() {
  std::size_t done = 0;
  // Bytes after line_end_ belong to a line not yet done and are not written.
  while (done < line_end_) {
    const ssize_t n = ::write(fd_, pending_.data() + done, line_end_ - done);
    if (n < 0 && errno == EINTR) continue;
    // A return of 0 also counts as a failure, so the loop cannot spin.
    if (n <= 0) {
      // Keep the whole lines that made it and take back a cut one.
      std::size_t whole = 0;
      // Ends ascend. With ends {8, 16, 24} and a write that stops at 20, whole is 16, and the file
      // is cut back to committed_ + 16.
      for (std::size_t end : line_ends_) {
        if (end <= done) whole = end;
      }
      committed_ += whole;
      if (whole != done && ::ftruncate(fd_, static_cast<off_t>(committed_)) != 0) {
        // The file may end in a cut line; the stop below still tells why.
      }
      // Dropping the unwritten whole lines keeps a later flush, such as the destructor's, from
      // adding lines after the cut.
      pending_.erase(0, line_end_);
      line_end_ = 0;
      line_ends_.clear();
      throw RuntimeStop(disk_write_error, "write to " + dos_name_);
    }
    done += static_cast<std::size_t>(n);
  }
  committed_ += done;
  pending_.erase(0, line_end_);
  line_end_ = 0;
  line_ends_.clear();
}

void OutFile::close() {
  if (fd_ < 0) return;
  flush();
  // fd_ is cleared before close, so the destructor never closes the descriptor again, even when
  // close fails.
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) throw RuntimeStop(disk_write_error, "close of " + dos_name_);
}

void delete_file(const std::filesystem::path& path, std::string_view dos_name) {
  // For example, ENOENT for a missing file gives 2.
  if (::unlink(path.c_str()) != 0) {
    throw RuntimeStop(dos_error_for(errno), "delete of " + std::string(dos_name));
  }
}

}  // namespace vuvodad
