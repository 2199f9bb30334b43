#pragma once
// The operator's words for a failed file or device operation.

#include <filesystem>
#include <string>

#include "platform/file_error.h"

namespace traffic {

// "File not found", "Path not found", "Permission denied", "Disk full",
// "Device I/O error", "File already exists", "Rename across disks", "Bad
// file name", else the system's own text. A DeviceError is "Device
// unavailable" when it could not be opened, else "Device I/O error".
std::string file_message(const platform::FileError& error);
std::string file_message(int error_number, const std::filesystem::path& path);

// The operator's way out of a fault that has an obvious one ("; make room
// and run again"), to go at the end of a note; empty for the others.
std::string fault_advice(platform::FileFault fault);

}  // namespace traffic
