#include "traffic/prune/line_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "traffic/prune/file_fault.h"

namespace traffic::prune {

bool file_id_of(const std::string& path, FileId& id) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  id = FileId{st.st_dev, st.st_ino};
  return true;
}

LineFile::LineFile(const std::string& path, Create how, const FileId* spare,
                   std::size_t buffer_size)
    : capacity_(buffer_size < 64 ? 64 : buffer_size) {
  // No O_TRUNC here: the file is emptied only once it is known not to be
  // the one that must be spared.
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY;
  if (how == Create::new_only) flags |= O_EXCL;
  fd_ = ::open(path.c_str(), flags, 0666);
  if (fd_ < 0) throw FileFault{errno};
  struct stat st {};
  if (::fstat(fd_, &st) != 0) {
    const int error_number = errno;
    ::close(fd_);
    fd_ = -1;
    throw FileFault{error_number};
  }
  if (spare != nullptr && FileId{st.st_dev, st.st_ino} == *spare) {
    ::close(fd_);
    fd_ = -1;
    throw FileFault{EEXIST};
  }
  if (S_ISREG(st.st_mode) && st.st_size != 0 && ::ftruncate(fd_, 0) != 0) {
    const int error_number = errno;
    ::close(fd_);
    fd_ = -1;
    throw FileFault{error_number};
  }
  buffer_ = std::make_unique_for_overwrite<char[]>(capacity_);
}

LineFile::~LineFile() {
  if (fd_ >= 0) ::close(fd_);
}

void LineFile::write_all(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t done = ::write(fd_, data, size);
    if (done < 0) {
      if (errno == EINTR) continue;
      throw FileFault{errno};
    }
    if (done == 0) throw FileFault{ENOSPC};
    data += done;
    size -= static_cast<std::size_t>(done);
  }
}

void LineFile::flush() {
  if (used_ == 0) return;
  write_all(buffer_.get(), used_);
  used_ = 0;
}

void LineFile::write_line(std::string_view line) {
  if (used_ + line.size() + 2 > capacity_) {
    flush();
    // A line longer than the buffer goes out directly, not through a copy.
    if (line.size() + 2 > capacity_) {
      write_all(line.data(), line.size());
      line = {};
    }
  }
  if (!line.empty()) std::memcpy(buffer_.get() + used_, line.data(), line.size());
  used_ += line.size();
  buffer_[used_] = '\r';
  buffer_[used_ + 1] = '\n';
  used_ += 2;
}

void LineFile::close() {
  if (fd_ < 0) return;
  flush();
  const int fd = fd_;
  fd_ = -1;
  // After EINTR the descriptor is gone all the same on this system.
  if (::close(fd) != 0 && errno != EINTR) throw FileFault{errno};
}

}  // namespace traffic::prune
