#pragma once
// A file open for reading, every read checked; failures throw FileError.

#include <cstddef>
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

}  // namespace platform
