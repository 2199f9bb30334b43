#pragma once
// The keyboard question: a prompt, "? ", and one answer line.

#include <optional>
#include <string>
#include <string_view>

namespace platform {
class Console;
}

namespace traffic {

// Writes `prompt` and "? " on the screen (moved to a new row when they do
// not fit), reads a line and returns the answer; a line holding more than
// one item gets "Redo from start" and the question again. Throws
// platform::InputEnded when the keyboard input ends. An answer that
// `acceptable` refuses gets "Redo from start" too. `prompt_row`, when given,
// gets the row the answered prompt stands on once the answer is in.
std::string ask(platform::Console& console, std::string_view prompt,
                bool (*acceptable)(std::string_view answer) = nullptr, int* prompt_row = nullptr);

// The answer in a typed line, or nothing when the line holds more than one
// item (a comma outside quotes, or anything but blanks after a closing
// quote).
std::optional<std::string> answer_of(std::string_view line);

}  // namespace traffic
