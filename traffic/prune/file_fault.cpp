/*
 * Maps an errno from pruning's file calls to the operator's wording, with several related values
 * sharing one message. Any value not listed gets the C library's strerror text.
 */
#include "traffic/prune/file_fault.h"

#include <cerrno>
#include <cstring>

namespace traffic::prune {

std::string file_fault_message(int error_number) {
  switch (error_number) {
    // A quota overrun or a too-large file reads as "Disk full", the same as no space left on the
    // device.
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return "Disk full";
    case EEXIST:
    case ENOTEMPTY:
      return "File already exists";
    case EXDEV:
      return "Rename across disks";
    case ENOENT:
      return "File not found";
    case ENOTDIR:
      return "Path not found";
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return "Permission denied";
    case EIO:
      return "Device I/O error";
    case ENAMETOOLONG:
    case EINVAL:
    case EISDIR:
      return "Bad file name";
    default:
      return std::strerror(error_number);
  }
}

}  // namespace traffic::prune
