#pragma once
// The general error stop: any failure that nothing traps ends the run with
// its message. Code throws ErrorStop; the program's entry shows it.

#include <string>

#include "platform/failure.h"

namespace traffic {

using ErrorStop = platform::Failure;

[[noreturn]] inline void error_stop(const std::string& message) { throw ErrorStop(message); }

}  // namespace traffic
