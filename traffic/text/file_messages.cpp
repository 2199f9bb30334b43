// traffic's one table from file failures to the operator's messages.
#include "traffic/text/file_messages.h"

#include <cstring>

namespace traffic {

// Classifies the errno with its path through platform::fault_of and returns the fixed wording.
// Other faults, and any value the switch does not name, fall through to strerror's text.
std::string file_message(int error_number, const std::filesystem::path& path) {
  switch (platform::fault_of(error_number, path)) {
    case platform::FileFault::file_not_found:
      return "File not found";
    case platform::FileFault::path_not_found:
      return "Path not found";
    case platform::FileFault::access_denied:
      return "Permission denied";
    case platform::FileFault::disk_full:
      return "Disk full";
    case platform::FileFault::device_error:
      return "Device I/O error";
    case platform::FileFault::already_exists:
      return "File already exists";
    case platform::FileFault::cross_device:
      return "Rename across disks";
    case platform::FileFault::bad_name:
      return "Bad file name";
    case platform::FileFault::other:
      break;
  }
  return std::strerror(error_number);
}

// Advice is given only for faults the operator can clear, a full disk and denied access; the rest
// get an empty string to append.
std::string fault_advice(platform::FileFault fault) {
  switch (fault) {
    case platform::FileFault::disk_full:
      return "; make room and run again";
    case platform::FileFault::access_denied:
      return "; fix its permissions and run again";
    default:
      return {};
  }
}

std::string file_message(const platform::FileError& error) {
  // Device errors are worded by the operation, not the errno: a failure to open, create or append
  // reads as unavailable, and any other as an I/O error.
  if (dynamic_cast<const platform::DeviceError*>(&error) != nullptr) {
    const bool opening = error.op == platform::FileOp::open ||
                         error.op == platform::FileOp::create ||
                         error.op == platform::FileOp::append;
    return opening ? "Device unavailable" : "Device I/O error";
  }
  return file_message(error.error_number, error.path);
}

}  // namespace traffic
