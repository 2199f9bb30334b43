#pragma once
// The few arguments the program knows besides a plain run.

#include <string>
#include <string_view>
#include <vector>

namespace vuvodad {

enum class Action { run, help, version, refuse };

struct Command {
  Action action = Action::run;
  std::string text;  // what to print: help, version, or the refusal (one line)
};

// `arguments` without the program name.
Command parse_command_line(const std::vector<std::string_view>& arguments);

}  // namespace vuvodad
