// vuvodad's one table from file failures to DOS error numbers and locations.
#include "vuvodad/dos_errors.h"

#include <cstdio>

namespace vuvodad {

using platform::FileFault;
using platform::FileOp;

RuntimeStop::RuntimeStop(int code_, std::string location_)
    : platform::Failure(runtime_error_message(code_, location_)),
      code(code_),
      location(std::move(location_)) {}

std::string runtime_error_message(int code, std::string_view location) {
  char number[8];
  // The modulo keeps at most three digits, and %03d pads with zeros: 2 becomes 002, while 101
  // stays 101.
  std::snprintf(number, sizeof number, "%03d", code % 1000);
  std::string text = "Runtime error ";
  text.append(number);
  text.append(" at ");
  text.append(location);
  // The message always ends in a period after the location, as in Runtime error 003 at change to
  // A:\VESKA.
  text.push_back('.');
  return text;
}

int dos_error_for(FileOp op, FileFault fault) {
  // Reads, writes, closes and syncs get one number whatever the fault; only the other operations
  // fall through to look at the fault.
  switch (op) {
    case FileOp::read:
      return disk_read_error;
    case FileOp::write:
    case FileOp::close:
    case FileOp::sync:
      return disk_write_error;
    default:
      break;
  }
  switch (fault) {
    case FileFault::file_not_found:
      return file_not_found;
    case FileFault::path_not_found:
      return path_not_found;
    case FileFault::disk_full:
    case FileFault::device_error:
      return disk_write_error;
    default:
      // Any fault not named above, such as denied access or a folder where a file was expected,
      // becomes 5.
      return access_denied;
  }
}

std::string dos_location(FileOp op, std::string_view dos_name) {
  // Open is the default wording; sync shares close's text.
  const char* what = "open of ";
  switch (op) {
    case FileOp::open:
      break;
    case FileOp::create:
      what = "create of ";
      break;
    case FileOp::append:
      what = "append to ";
      break;
    case FileOp::read:
      what = "read of ";
      break;
    case FileOp::write:
      what = "write to ";
      break;
    case FileOp::close:
    case FileOp::sync:
      what = "close of ";
      break;
    case FileOp::rename:
      what = "rename of ";
      break;
    case FileOp::remove:
      what = "delete of ";
      break;
  }
  return what + std::string(dos_name);
}

RuntimeStop dos_stop(const platform::FileError& error, std::string_view dos_name) {
  // Both the number and the location come from the error's operation, while the DOS name takes the
  // place of the host path in the message.
  return RuntimeStop(dos_error_for(error), dos_location(error.op, dos_name));
}

}  // namespace vuvodad
