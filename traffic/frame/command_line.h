#pragma once
// The program's arguments: --help and --version for the operator at a shell,
// and --html and --json, which add the month's page and data file to a run.

#include <span>
#include <string>
#include <string_view>

#include "traffic/report/export_stage.h"

namespace traffic {

inline constexpr std::string_view program_version = "1.2";

enum class CommandAction { run, help, version, refuse };

struct Command {
  CommandAction action = CommandAction::run;
  std::string message;   // what to print: help, version, or the refusal
  ExportChoice exports;  // for a run
};

// `args` without the program name.
Command read_command_line(std::span<const std::string_view> args);

std::string_view help_text();

}  // namespace traffic
