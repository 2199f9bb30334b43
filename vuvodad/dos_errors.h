#pragma once
// The error numbers of the old DOS run-time: a failed file operation stops
// the program with RuntimeStop, its number and where it happened.

#include <string>
#include <string_view>

#include "platform/failure.h"
#include "platform/file_error.h"

namespace vuvodad {

enum DosError : int {
  file_not_found = 2,
  path_not_found = 3,
  access_denied = 5,
  disk_read_error = 100,
  disk_write_error = 101,
};

struct RuntimeStop : platform::Failure {
  RuntimeStop(int code, std::string location);
  int code;
  std::string location;
};

// "Runtime error 002 at <location>."
std::string runtime_error_message(int code, std::string_view location);

// Reads fail with 100, writes and closes with 101; opens, creates, deletes
// and directory searches by the fault: 2, 3, 101 for a full or failing
// disk, else 5.
int dos_error_for(platform::FileOp op, platform::FileFault fault);
inline int dos_error_for(const platform::FileError& error) {
  return dos_error_for(error.op, platform::fault_of(error));
}

// "open of A:\VESKA\AL", "append to A:HLOOKUP.KV", "write to ...", ...
std::string dos_location(platform::FileOp op, std::string_view dos_name);

// The stop for a failure on the file DOS knows as `dos_name`.
RuntimeStop dos_stop(const platform::FileError& error, std::string_view dos_name);

// Runs `step`; a file failure in it stops the program as one on `dos_name`.
template <typename Step>
auto as_dos(std::string_view dos_name, Step&& step) -> decltype(step()) {
  try {
    return step();
  } catch (const platform::FileError& error) {
    throw dos_stop(error, dos_name);
  }
}

}  // namespace vuvodad
