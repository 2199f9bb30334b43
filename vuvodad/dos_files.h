#pragma once
// Files with the error numbers of the old DOS run-time: every operation is
// checked at once, and a failure throws RuntimeStop with the number the
// program ends with.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_sink.h"
#include "platform/failure.h"
#include "vuvodad/text_reader.h"

namespace vuvodad {

enum DosError : int {
  file_not_found = 2,
  path_not_found = 3,
  access_denied = 5,
  disk_read_error = 100,
  disk_write_error = 101,
};

// The DOS error number for a failed open, create, delete or directory
// search, from the host's errno.
int dos_error_for(int errno_value);

struct RuntimeStop : platform::Failure {
  RuntimeStop(int code, std::string location);
  int code;
  std::string location;
};

// "Runtime error 002 at <location>."
std::string runtime_error_message(int code, std::string_view location);

// A file open for reading. Directories are refused as DOS refuses them.
class InFile final : public ByteSource {
 public:
  InFile(const std::filesystem::path& path, std::string dos_name);
  ~InFile() override;
  InFile(const InFile&) = delete;
  InFile& operator=(const InFile&) = delete;

  std::size_t read(char* buffer, std::size_t size) override;

 private:
  int fd_ = -1;
  std::string dos_name_;
};

// A file open for writing, buffered, that only ever holds whole lines: a
// line reaches the disk with its line end or not at all, also when the disk
// fills up.
class OutFile final : public platform::ByteSink {
 public:
  enum class Mode {
    create,          // create or replace, empty
    append_existing  // append; the file must exist
  };
  OutFile(const std::filesystem::path& path, std::string dos_name, Mode mode);
  // Writes what is left, quietly: the program is stopping anyway.
  ~OutFile() override;
  OutFile(const OutFile&) = delete;
  OutFile& operator=(const OutFile&) = delete;

  void write(std::string_view bytes) override;
  void line_done() override;
  // Puts every completed line on the disk.
  void flush();
  void close();

 private:
  int fd_ = -1;
  std::string dos_name_;
  std::string pending_;       // bytes not yet written
  std::size_t line_end_ = 0;  // pending_[0, line_end_) are whole lines
  std::vector<std::size_t> line_ends_;
  std::uint64_t committed_ = 0;
};

// Deletes a file; a missing file is error 2.
void delete_file(const std::filesystem::path& path, std::string_view dos_name);

}  // namespace vuvodad
