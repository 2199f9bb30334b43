#pragma once
// A file open for reading, every read checked; failures throw FileError.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "platform/byte_source.h"
#include "platform/file_error.h"
#include "platform/file_id.h"
#include "platform/unique_fd.h"

namespace platform {

class FileReader final : public ByteSource {
 public:
  // Throws FileError (open); a folder is refused with EISDIR.
  explicit FileReader(const std::filesystem::path& path);
  // Nothing when the file cannot be opened.
  static std::optional<FileReader> try_open(const std::filesystem::path& path);

  FileReader(FileReader&&) noexcept = default;
  FileReader& operator=(FileReader&&) noexcept = default;

  // Up to `size` bytes; 0 at the end. Throws FileError (read).
  std::size_t read(char* buffer, std::size_t size) override;
  // The same from `offset`, leaving the reading position where it is.
  std::size_t read_at(char* buffer, std::size_t size, std::uint64_t offset) const;
  // The file's size now. Throws FileError (read).
  std::uint64_t size() const;
  // For what a reader does not do itself (a lease).
  int descriptor() const { return fd_.get(); }
  // The file itself, whatever name it has by now.
  FileId id() const { return id_; }
  // A plain file, not a device or a pipe: reads never wait on anyone.
  bool regular() const { return regular_; }

 private:
  UniqueFd fd_;
  FileId id_;
  bool regular_ = false;
  std::filesystem::path path_;
};

// Bytes [from, to) of an open file, read by position: the part of a file
// that lies there now, while another process may be adding to it.
class FileSlice final : public ByteSource {
 public:
  // `file` must outlive the slice.
  FileSlice(const FileReader& file, std::uint64_t from, std::uint64_t to)
      : file_(file), at_(from), to_(to) {}
  std::size_t read(char* buffer, std::size_t size) override;

 private:
  const FileReader& file_;
  std::uint64_t at_;
  std::uint64_t to_;
};

}  // namespace platform
