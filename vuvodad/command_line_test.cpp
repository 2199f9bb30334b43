/*
 * Checks parse_command_line: which argument lists give which action, that every refusal text is a
 * single line, and the exact version and help texts.
 */
#include "vuvodad/command_line.h"

#include <gtest/gtest.h>

namespace vuvodad {
namespace {

TEST(CommandLine, ActionsAndRefusals) {
  struct Case {
    std::vector<std::string_view> arguments;
    Action action;
  };
  const Case cases[] = {
      {{}, Action::run},
      {{"--help"}, Action::help},
      {{"--version"}, Action::version},
      {{"-h"}, Action::refuse},
      {{"A:"}, Action::refuse},
      {{"--help", "--version"}, Action::refuse},
      {{"--version", "extra"}, Action::refuse},
  };
  for (const Case& c : cases) {
    const Command command = parse_command_line(c.arguments);
    // Streaming the first argument names the failing case; an empty list streams nothing.
    EXPECT_EQ(command.action, c.action) << (c.arguments.empty() ? "" : c.arguments[0]);
    if (c.action == Action::refuse) {
      // find returns the first line feed, so a result equal to size minus one means there is
      // exactly one line feed, at the very end.
      EXPECT_EQ(command.text.find('\n'), command.text.size() - 1) << "one line: " << command.text;
    }
  }
}

TEST(CommandLine, TextsNameTheVersionAndTheFiles) {
  EXPECT_EQ(parse_command_line({"--version"}).text, "vuvodad 1.1\n");
  const std::string help = parse_command_line({"--help"}).text;
  for (const char* file : {"VESKA/", "FILE.DAT", "HLOOKUP.KV"}) {
    EXPECT_NE(help.find(file), std::string::npos) << file;
  }
}

TEST(CommandLine, RefusalShowsNoControlBytes) {
  const Command command = parse_command_line({"\x1b[2J\x9b"});
  // Bytes below the printable range and high bytes in the echoed argument come out as backslash-x
  // escapes with capital hex digits, not raw.
  EXPECT_EQ(command.text, "vuvodad: unexpected argument '\\x1B[2J\\x9B' (try vuvodad --help)\n");
}

}  // namespace
}  // namespace vuvodad
