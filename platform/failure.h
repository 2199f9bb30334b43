#pragma once
// A failure that ends the run through the program's error stop. The text is
// the message the operator sees ("Disk full", "Device unavailable", ...).

#include <stdexcept>
#include <string>

namespace platform {

struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The keyboard input ended (a pipe or file ran out) while the program waited.
struct InputEnded : std::runtime_error {
  InputEnded() : std::runtime_error("input ended while waiting for the keyboard") {}
};

// What main prints on stderr before it exits with 1 after InputEnded.
inline const char* input_ended_message() {
  return "The keyboard input ended while the program was waiting for an answer.";
}

}  // namespace platform
