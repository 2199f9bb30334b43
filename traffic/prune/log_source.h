#pragma once
// The old log as bytes for the line reader. It stays open across the rename,
// so it reads on as "LOG.BAK" whatever the name does meanwhile.

#include <cstddef>
#include <string>

#include "traffic/prune/line_file.h"

namespace traffic::prune {

class LogSource {
 public:
  // Throws FileFault when the file cannot be opened.
  explicit LogSource(const std::string& path);
  ~LogSource();
  LogSource(const LogSource&) = delete;
  LogSource& operator=(const LogSource&) = delete;

  // The file on disk, whatever name it has by now.
  FileId id() const { return id_; }

  // Up to n bytes; 0 at the end. Throws FileFault on a read error.
  std::size_t read(char* buffer, std::size_t n);

 private:
  int fd_ = -1;
  FileId id_;
};

}  // namespace traffic::prune
