// The errno classification shared by both programs' message tables.
#include "platform/file_error.h"

#include <cerrno>
#include <cstring>

namespace platform {

// The switch covers every FileOp; "use" is returned only for a value outside the enumerators.
const char* op_name(FileOp op) {
  switch (op) {
    case FileOp::open:
      return "open";
    case FileOp::create:
      return "create";
    case FileOp::append:
      return "append to";
    case FileOp::read:
      return "read";
    case FileOp::write:
      return "write";
    case FileOp::close:
      return "close";
    case FileOp::rename:
      return "rename";
    case FileOp::remove:
      return "remove";
    case FileOp::sync:
      return "sync";
  }
  return "use";
}

// The message is "<operation> of <path>: <strerror text>", e.g. ENOSPC writing LPT1 gives "write
// of LPT1: No space left on device". It is built from path_ before the path member is moved from
// it.
FileError::FileError(int error_number_, FileOp op_, std::filesystem::path path_)
    : Failure(std::string(op_name(op_)) + " of " + path_.string() + ": " +
              std::strerror(error_number_)),
      error_number(error_number_),
      op(op_),
      path(std::move(path_)) {}

// Groups errnos into the FileFault that each program words for its operator; an errno not listed
// is other.
FileFault fault_of(int error_number, const std::filesystem::path& path) {
  switch (error_number) {
    // ENOENT is a missing path when the parent folder is not a directory, whether it is missing or
    // cannot be checked: for dir/NOWHERE/LOG.KV it is path_not_found. A bare name has an empty
    // parent and stays file_not_found.
    case ENOENT: {
      // ec keeps is_directory from throwing; an error there reads as "not a directory".
      std::error_code ec;
      const auto parent = path.parent_path();
      if (!parent.empty() && !std::filesystem::is_directory(parent, ec)) {
        return FileFault::path_not_found;
      }
      return FileFault::file_not_found;
    }
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return FileFault::path_not_found;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
    case EISDIR:
      return FileFault::access_denied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return FileFault::disk_full;
    case EIO:
      return FileFault::device_error;
    case EEXIST:
    case ENOTEMPTY:
      return FileFault::already_exists;
    case EXDEV:
      return FileFault::cross_device;
    case EINVAL:
      return FileFault::bad_name;
    default:
      return FileFault::other;
  }
}

}  // namespace platform
