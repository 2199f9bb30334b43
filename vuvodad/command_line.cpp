/*
 * Turns the program's arguments into a Command: the action to take and the text to show. No
 * arguments means run. A lone --help or --version gives its text, and anything else is refused
 * with a message naming the offending argument.
 */
#include "vuvodad/command_line.h"

#include "vuvodad/state_directory.h"

namespace vuvodad {

namespace {

constexpr std::string_view help_text =
    "Usage: vuvodad [--help | --version]\n"
    "\n"
    "Builds the hierarchical-address lookup file HLOOKUP.KV for the KV BBS from\n"
    "the VESKA state files. Run it in the folder that stands for drive A:.\n"
    "For each file in VESKA/ it asks for the state's hierarchical address\n"
    "(Y takes the offered one, N asks for another; piped input gives one answer\n"
    "per line) and writes one line per entry of the file.\n"
    "\n"
    "Files, all in the current folder:\n"
    "  VESKA/      the state files, one entry per line (read)\n"
    "  HLOOKUP.KV  the lookup file (replaced only when the run completes;\n"
    "              a run that stops leaves the old one as it was)\n"
    "  FILE.DAT    not used: a file of that name is left alone\n"
    "\n"
    "Exit status: 0 when done, 1 when the input ended during a question,\n"
    "2 for a bad argument, else the number of the runtime error shown.\n";

}  // namespace

Command parse_command_line(const std::vector<std::string_view>& arguments) {
  if (arguments.empty()) return {Action::run, {}};
  if (arguments.size() == 1 && arguments[0] == "--help")
    return {Action::help, std::string(help_text)};
  if (arguments.size() == 1 && arguments[0] == "--version")
    return {Action::version, "vuvodad 1.1\n"};
  // Reached with a flag first only when two or more arguments were given, so arguments[1] exists;
  // "--help x" names x.
  const std::string_view bad =
      arguments[0] == "--help" || arguments[0] == "--version" ? arguments[1] : arguments[0];
  // The argument goes through printable_name before it joins the message.
  return {Action::refuse,
          "vuvodad: unexpected argument '" + printable_name(bad) + "' (try vuvodad --help)\n"};
}

}  // namespace vuvodad
