#pragma once
// A failed file operation: its errno, what was being done and to which path,
// and one classification of errnos that each program words for its operator.

#include <filesystem>
#include <string>

#include "platform/failure.h"

namespace platform {

enum class FileOp { open, create, append, read, write, close, rename, remove, sync };

// "open", "create", "append to", ... for diagnostics.
const char* op_name(FileOp op);

// what() is a diagnostic such as "write of LPT1: No space left on device";
// the operator's message comes from the program's own table.
struct FileError : Failure {
  FileError(int error_number, FileOp op, std::filesystem::path path);
  int error_number;
  FileOp op;
  std::filesystem::path path;
};

// The same failure on a device (the printer) rather than a file on disk.
struct DeviceError : FileError {
  using FileError::FileError;
};

enum class FileFault {
  file_not_found,
  path_not_found,
  access_denied,
  disk_full,
  device_error,
  already_exists,
  cross_device,
  bad_name,
  other
};

// ENOENT is a missing path when a folder on the way to `path` is missing.
FileFault fault_of(int error_number, const std::filesystem::path& path);
inline FileFault fault_of(const FileError& error) {
  return fault_of(error.error_number, error.path);
}

}  // namespace platform
