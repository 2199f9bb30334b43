#pragma once
// Files for reading and writing, every operation checked. Failures throw
// FileError: the operator's message plus the errno behind it, so a program
// can map it to its own error numbers.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/byte_sink.h"
#include "platform/failure.h"

namespace platform {

struct FileError : Failure {
  FileError(const std::string& message, int errno_value)
      : Failure(message), error_number(errno_value) {}
  int error_number;
};

// The operator's message for a failed file operation on `path`: "Disk full",
// "Device I/O error", "Permission denied", "Path not found", "File not found",
// else the system's own short text.
std::string file_error_message(int error_number, const std::filesystem::path& path);

class InputFile {
 public:
  // Nothing when the file cannot be opened for reading (a directory cannot);
  // `error_number` then tells why.
  static std::optional<InputFile> open(const std::filesystem::path& path,
                                       int* error_number = nullptr);
  ~InputFile();
  InputFile(InputFile&& other) noexcept;
  InputFile& operator=(InputFile&& other) noexcept;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Up to `n` bytes into `buf`; 0 at the end. Throws FileError.
  std::size_t read(char* buf, std::size_t n);

 private:
  InputFile(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}
  int fd_ = -1;
  std::filesystem::path path_;
};

class OutputFile final : public ByteSink {
 public:
  enum class Mode {
    replace,         // create, or empty an existing file
    append,          // add at the end; create when missing
    append_existing  // add at the end; the file must exist
  };
  // Throws FileError when the file cannot be opened.
  explicit OutputFile(const std::filesystem::path& path, Mode mode = Mode::replace);
  // Closes without throwing; close() first to hear about failures.
  ~OutputFile() override;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void write(std::string_view bytes) override;  // throws FileError
  void flush();                                 // throws FileError
  void close();                                 // flushes and closes; throws FileError
  bool is_open() const { return fd_ >= 0; }

 private:
  void write_through(std::string_view bytes);

  static constexpr std::size_t buffer_size = 1 << 16;
  int fd_ = -1;
  std::filesystem::path path_;
  std::string buffer_;
};

}  // namespace platform
