#include "traffic/frame/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace traffic {
namespace {

TEST(CommandLineTest, OnlyHelpAndVersionAreAnswered) {
  struct Case {
    std::vector<std::string_view> args;
    CommandAction action;
  };
  const Case cases[] = {
      {{}, CommandAction::run},
      {{"--help"}, CommandAction::help},
      {{"--version"}, CommandAction::version},
      {{"-h"}, CommandAction::refuse},
      {{"LOG.KV"}, CommandAction::refuse},
      {{"--help", "--version"}, CommandAction::refuse},
      {{""}, CommandAction::refuse},
  };
  for (const Case& c : cases) {
    const Command got = read_command_line(c.args);
    EXPECT_EQ(got.action, c.action) << (c.args.empty() ? "(none)" : c.args[0]);
    EXPECT_EQ(got.message.empty(), c.action == CommandAction::run);
  }
}

TEST(CommandLineTest, TextsNameTheVersionAndTheFiles) {
  EXPECT_EQ(read_command_line(std::vector<std::string_view>{"--version"}).message, "traffic 1.2\n");
  const std::string help(help_text());
  for (const char* file : {"TRAFFIC.DAT", "LOG.KV", "LPT1", "TRAFFIC.xyz", "LOG.BAK", "LOG.xyz"}) {
    EXPECT_NE(help.find(file), std::string::npos) << file;
  }
  // A refusal is one line and does not repeat what was typed.
  const std::string refusal = read_command_line(std::vector<std::string_view>{"\x1b[2J"}).message;
  EXPECT_EQ(refusal.find('\x1b'), std::string::npos);
  EXPECT_EQ(refusal.find('\n'), refusal.size() - 1);
}

}  // namespace
}  // namespace traffic
