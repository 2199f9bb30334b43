/*
 * The program entry point: parses the arguments, then prints help or version (status 0) or a
 * refusal (status 2). Otherwise it runs the converter on the current directory as drive A:. An
 * exception prints its message and gives 1. After a run it reports the left-out state names and
 * any ended input on stderr, and ended input gives 1 in place of the converter's status.
 */
#include <cstdio>
#include <exception>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/failure.h"
#include "vuvodad/command_line.h"
#include "vuvodad/converter.h"
#include "vuvodad/state_directory.h"

namespace {

void print(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  // Each message is flushed at once, so it is out before the program returns.
  std::fflush(stream);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vuvodad;
  // argv[0] is skipped only when argc > 0, so an empty argv yields no arguments.
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const Command command = parse_command_line(arguments);
  switch (command.action) {
    case Action::help:
    case Action::version:
      print(stdout, command.text);
      return 0;
    case Action::refuse:
      print(stderr, command.text);
      return 2;
    case Action::run:
      break;
  }

  RunResult result;
  try {
    // The console is gone (terminal restored) before anything goes to stderr.
    auto console = platform::Console::open_standard();
    result = run_converter(*console, DriveA("."));
  } catch (const std::exception& error) {
    print(stderr, std::string("vuvodad: ") + error.what() + "\n");
    return 1;
  }
  for (const std::string& name : result.skipped_names) {
    // Names go through printable_name, so control bytes and backslashes show as \xNN.
    print(stderr, "vuvodad: left out VESKA/" + printable_name(name) +
                      ": a state file name must be at most 14 characters without line ends\n");
  }
  // Checked after the left-out names, so both are reported; ended input overrides result.exit_code
  // with 1.
  if (result.input_ended) {
    print(stderr, std::string("vuvodad: ") + platform::input_ended_message() +
                      " The old HLOOKUP.KV is unchanged.\n");
    return 1;
  }
  return result.exit_code;
}
