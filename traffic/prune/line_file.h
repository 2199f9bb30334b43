#pragma once
// A file that log pruning writes line by line: large buffered writes, every
// write and the close checked; failures throw FileFault.

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace traffic::prune {

// The identity of a file on disk, to tell whether two names are one file.
struct FileId {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileId&) const = default;
};

// The identity of the file a path names, or nothing (errno in the result).
bool file_id_of(const std::string& path, FileId& id);

class LineFile {
 public:
  enum class Create {
    replace,   // an existing file of the name is emptied and rewritten
    new_only,  // an existing file of the name is EEXIST
  };

  // Creates `path`. With `spare` set, a name that turns out to be that
  // very file (another name of it, a link) is refused with EEXIST before a
  // byte of it is changed.
  LineFile(const std::string& path, Create how, const FileId* spare = nullptr,
           std::size_t buffer_size = std::size_t{1} << 20);
  ~LineFile();  // closes without a check; call close() to have one
  LineFile(const LineFile&) = delete;
  LineFile& operator=(const LineFile&) = delete;

  // The line and a carriage return and line feed.
  void write_line(std::string_view line);
  // Writes what is buffered and closes; both checked.
  void close();

 private:
  void flush();
  void write_all(const char* data, std::size_t size);

  int fd_ = -1;
  std::size_t capacity_;
  std::unique_ptr<char[]> buffer_;  // a plain array: two appends a line
  std::size_t used_ = 0;
};

}  // namespace traffic::prune
