#pragma once
// File failures of log pruning, with the messages the operator sees.

#include <string>

namespace traffic::prune {

// A failed system call on a file; carries its errno.
struct FileFault {
  int error_number;
};

// The operator's wording for an errno: "Disk full", "File already exists",
// "Rename across disks", ...
std::string file_fault_message(int error_number);

}  // namespace traffic::prune
