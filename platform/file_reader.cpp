// Reading files through one checked descriptor.
#include "platform/file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform {

// Opens read-only, without making a terminal the controlling one, and closed on exec.
FileReader::FileReader(const std::filesystem::path& path) : path_(path) {
  fd_ = UniqueFd(
      retry_on_eintr([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY); }));
  if (!fd_) throw FileError(errno, FileOp::open, path_);
  struct stat info {};
  // fstat on the open descriptor describes the very file just opened, not whatever the name points
  // to later.
  if (::fstat(fd_.get(), &info) != 0) throw FileError(errno, FileOp::open, path_);
  // Opening a folder read-only succeeds, so folders are refused here with EISDIR.
  if (S_ISDIR(info.st_mode)) throw FileError(EISDIR, FileOp::open, path_);
  id_ = id_of(info);
  regular_ = S_ISREG(info.st_mode);
  ::posix_fadvise(fd_.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
}

// Turns only FileError into nothing; any other exception still passes up.
std::optional<FileReader> FileReader::try_open(const std::filesystem::path& path) {
  try {
    return FileReader(path);
  } catch (const FileError&) {
    return std::nullopt;
  }
}

// May return fewer bytes than asked for; 0 only at the end of the file.
std::size_t FileReader::read(char* buffer, std::size_t size) {
  const ssize_t got = retry_on_eintr([&] { return ::read(fd_.get(), buffer, size); });
  if (got < 0) throw FileError(errno, FileOp::read, path_);
  return static_cast<std::size_t>(got);
}

// pread leaves the descriptor's position alone, so this can be const and slices do not disturb
// read.
std::size_t FileReader::read_at(char* buffer, std::size_t size, std::uint64_t offset) const {
  const ssize_t got =
      retry_on_eintr([&] { return ::pread(fd_.get(), buffer, size, static_cast<off_t>(offset)); });
  if (got < 0) throw FileError(errno, FileOp::read, path_);
  return static_cast<std::size_t>(got);
}

// fstat on each call, so the size counts whatever was appended since the file was opened.
std::uint64_t FileReader::size() const {
  struct stat info {};
  if (::fstat(fd_.get(), &info) != 0) throw FileError(errno, FileOp::read, path_);
  return static_cast<std::uint64_t>(info.st_size);
}

// Asks for no more than what is left of the range: at 8 with to 20 and a 3-byte buffer, 3 bytes.
// Past the file's end read_at returns 0, so a range beyond the end reads short or empty.
std::size_t FileSlice::read(char* buffer, std::size_t size) {
  if (at_ >= to_) return 0;
  const std::size_t got = file_.read_at(
      buffer, static_cast<std::size_t>(std::min<std::uint64_t>(size, to_ - at_)), at_);
  at_ += got;
  return got;
}

}  // namespace platform
