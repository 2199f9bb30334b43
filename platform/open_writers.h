#pragma once
// Which other processes hold a file open for writing, read from /proc. Only
// the processes this one may look into are seen: a process of another user
// is found only with root's rights.

#include <string>
#include <vector>

#include "platform/file_id.h"

namespace platform {

struct OpenWriter {
  int pid = 0;
  std::string name;  // the program's name, in printable ASCII
};

// In order of process number; this process is left out.
std::vector<OpenWriter> open_writers(const FileId& file);

}  // namespace platform
