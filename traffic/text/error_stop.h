#pragma once
// The general error stop: any failure that nothing traps ends the run with
// its message. Code throws ErrorStop; the program's entry shows it.

#include <string>
#include <utility>

#include "platform/failure.h"

namespace traffic {

using ErrorStop = platform::Failure;

[[noreturn]] inline void error_stop(const std::string& message) { throw ErrorStop(message); }

// An error stop that says where it happened itself; the entry shows
// `location_note` after the message instead of the run's phase.
struct NotedStop : ErrorStop {
  NotedStop(const std::string& message, std::string note)
      : ErrorStop(message), location_note(std::move(note)) {}
  std::string location_note;
};

}  // namespace traffic
