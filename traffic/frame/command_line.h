#pragma once
// The program takes no arguments; --help and --version are the only ones
// it answers, for the operator at a shell.

#include <span>
#include <string>
#include <string_view>

namespace traffic {

inline constexpr std::string_view program_version = "1.2";

enum class CommandAction { run, help, version, refuse };

struct Command {
  CommandAction action = CommandAction::run;
  std::string message;  // what to print: help, version, or the refusal
};

// `args` without the program name.
Command read_command_line(std::span<const std::string_view> args);

std::string_view help_text();

}  // namespace traffic
