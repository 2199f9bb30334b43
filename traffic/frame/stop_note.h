#pragma once
// The location note under an error stop: the file it concerns and, where
// there is one, the operator's next step.

#include <string>
#include <string_view>

#include "platform/file_error.h"

namespace traffic {

enum class RunPhase { start_up, settings, reading, report, removal };

// The names a note can give; `report` is empty before the log's first line.
struct StopFiles {
  std::string_view log;
  std::string report;
};

// For a failure that names no file: the phase knows which file it is about.
std::string phase_note(RunPhase phase, const StopFiles& files);

// For a failed file or device operation: the file by its role and name.
std::string file_note(const platform::FileError& error, const StopFiles& files);

}  // namespace traffic
