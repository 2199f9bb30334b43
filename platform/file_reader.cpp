// Reading files through one checked descriptor.
#include "platform/file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

FileReader::FileReader(const std::filesystem::path& path) : path_(path) {
  fd_ = UniqueFd(
      retry_on_eintr([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY); }));
  if (!fd_) throw FileError(errno, FileOp::open, path_);
  struct stat info {};
  if (::fstat(fd_.get(), &info) != 0) throw FileError(errno, FileOp::open, path_);
  if (S_ISDIR(info.st_mode)) throw FileError(EISDIR, FileOp::open, path_);
  id_ = id_of(info);
  regular_ = S_ISREG(info.st_mode);
  ::posix_fadvise(fd_.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
}

std::optional<FileReader> FileReader::try_open(const std::filesystem::path& path) {
  try {
    return FileReader(path);
  } catch (const FileError&) {
    return std::nullopt;
  }
}

std::size_t FileReader::read(char* buffer, std::size_t size) {
  const ssize_t got = retry_on_eintr([&] { return ::read(fd_.get(), buffer, size); });
  if (got < 0) throw FileError(errno, FileOp::read, path_);
  return static_cast<std::size_t>(got);
}

}  // namespace platform
