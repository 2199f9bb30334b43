/*
 * Gives operators short messages for failed file operations and wraps descriptors for reading and
 * writing. InputFile comes only from open(), which reports a failure through an errno
 * out-parameter instead of throwing, and can then be read until it returns 0. OutputFile collects
 * small writes in a 64 KiB string, sends larger ones straight to the descriptor, and turns
 * failures into FileError with that message and the errno. Its destructor writes the leftovers
 * without reporting anything, so close() is the call that surfaces a last failure.
 */
#include "platform/files.h"

#include <cerrno>
#include <cstring>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/out_stream.h"

namespace platform {

std::string file_error_message(int error_number, const std::filesystem::path& path) {
  switch (error_number) {
    case ENOSPC:
    case EDQUOT:
      return "Disk full";
    case EIO:
      return "Device I/O error";
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
      return "Permission denied";
    case ENOTDIR:
    case ENAMETOOLONG:
      return "Path not found";
    // Example: for /a/b/x with /a/b absent, the parent test fails and the answer is "Path not
    // found". The error_code overload keeps is_directory from throwing, and a failed check also
    // counts as not a folder.
    case ENOENT: {
      // The file or a folder on the way to it: only the latter is a path.
      std::error_code ec;
      const auto parent = path.parent_path();
      if (!parent.empty() && !std::filesystem::is_directory(parent, ec)) return "Path not found";
      return "File not found";
    }
    default:
      // Every other errno falls back to the system's text.
      return std::strerror(error_number);
  }
}

// Input

std::optional<InputFile> InputFile::open(const std::filesystem::path& path, int* error_number) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  int err = fd < 0 ? errno : 0;
  // A directory opens read-only without an error, so fstat is what rejects it; the descriptor is
  // closed on any error found here.
  if (fd >= 0) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
      err = errno;
    } else if (S_ISDIR(st.st_mode)) {
      err = EISDIR;
    }
    if (err != 0) ::close(fd);
  }
  if (err != 0) {
    if (error_number) *error_number = err;
    return std::nullopt;
  }
  return InputFile(fd, path);
}

InputFile::~InputFile() {
  if (fd_ >= 0) ::close(fd_);
}

// The moved-from object is left with -1, so its destructor closes nothing.
InputFile::InputFile(InputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

InputFile& InputFile::operator=(InputFile&& other) noexcept {
  // Without this check a self-move would close the descriptor it then keeps.
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
  }
  return *this;
}

std::size_t InputFile::read(char* buf, std::size_t n) {
  // A moved-from or closed file reads as at its end.
  if (fd_ < 0) return 0;
  for (;;) {
    const ssize_t got = ::read(fd_, buf, n);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) throw FileError(file_error_message(errno, path_), errno);
  }
}

// Output

OutputFile::OutputFile(const std::filesystem::path& path, Mode mode) : path_(path) {
  int flags = O_WRONLY | O_CLOEXEC;
  switch (mode) {
    case Mode::replace:
      flags |= O_CREAT | O_TRUNC;
      break;
    case Mode::append:
      flags |= O_CREAT | O_APPEND;
      break;
    case Mode::append_existing:
      flags |= O_APPEND;
      break;
  }
  do {
    fd_ = ::open(path.c_str(), flags, 0666);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) throw FileError(file_error_message(errno, path_), errno);
  buffer_.reserve(buffer_size);
}

// Leftovers get one attempt, and its result is not reported.
OutputFile::~OutputFile() {
  if (fd_ < 0) return;
  write_all(fd_, buffer_);
  ::close(fd_);
}

void OutputFile::write_through(std::string_view bytes) {
  if (!write_all(fd_, bytes)) {
    const int err = errno;
    throw FileError(file_error_message(err, path_), err);
  }
}

// Example: 60000 held plus 10000 exceeds 65536, so the held bytes are flushed and the 10000 are
// buffered; a write of 65536 or more goes straight through.
void OutputFile::write(std::string_view bytes) {
  if (fd_ < 0) throw FileError("File not open", EBADF);
  if (buffer_.size() + bytes.size() <= buffer_size) {
    buffer_.append(bytes);
    return;
  }
  flush();
  if (bytes.size() >= buffer_size) {
    write_through(bytes);
  } else {
    buffer_.append(bytes);
  }
}

void OutputFile::flush() {
  if (fd_ < 0 || buffer_.empty()) return;
  // What could not be written is dropped with the error, so that the
  // destructor does not try it again behind the caller's back.
  std::string pending;
  pending.swap(buffer_);
  buffer_.reserve(buffer_size);
  write_through(pending);
}

void OutputFile::close() {
  if (fd_ < 0) return;
  try {
    flush();
  } catch (...) {
    ::close(std::exchange(fd_, -1));
    throw;
  }
  // An EINTR from close is treated as closed, not as an error.
  if (::close(std::exchange(fd_, -1)) != 0 && errno != EINTR) {
    throw FileError(file_error_message(errno, path_), errno);
  }
}

}  // namespace platform
