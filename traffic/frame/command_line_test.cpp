// Reading the command line: the actions and the export choice.
#include "traffic/frame/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace traffic {
namespace {

// Each row pairs an argument list with the action and export choice it must give.
TEST(CommandLineTest, HelpVersionAndTheExportsAreAnswered) {
  struct Case {
    std::vector<std::string_view> args;
    CommandAction action;
    // The braces give the json flag first and the html flag second, as the --json row {true,
    // false} shows.
    ExportChoice exports;
  };
  const Case cases[] = {
      {{}, CommandAction::run, {}},
      {{"--help"}, CommandAction::help, {}},
      {{"--version"}, CommandAction::version, {}},
      {{"--json"}, CommandAction::run, {true, false}},
      {{"--html"}, CommandAction::run, {false, true}},
      {{"--html", "--json"}, CommandAction::run, {true, true}},
      {{"--json", "--html", "--json"}, CommandAction::run, {true, true}},
      {{"-h"}, CommandAction::refuse, {}},
      {{"LOG.KV"}, CommandAction::refuse, {}},
      {{"--json", "LOG.KV"}, CommandAction::refuse, {}},
      {{"--html", "--help"}, CommandAction::refuse, {}},
      {{"--help", "--version"}, CommandAction::refuse, {}},
      {{""}, CommandAction::refuse, {}},
  };
  for (const Case& c : cases) {
    const Command got = read_command_line(c.args);
    // Failures are labelled with the last argument, or "(none)" for the empty list.
    const std::string shown = c.args.empty() ? "(none)" : std::string(c.args.back());
    EXPECT_EQ(got.action, c.action) << shown;
    EXPECT_EQ(got.exports, c.exports) << shown;
    // Help, version and refusal all carry text, and only a run leaves the message empty.
    EXPECT_EQ(got.message.empty(), c.action == CommandAction::run) << shown;
  }
}

TEST(CommandLineTest, TextsNameTheVersionAndTheFiles) {
  EXPECT_EQ(read_command_line(std::vector<std::string_view>{"--version"}).message, "traffic 1.2\n");
  const std::string help(help_text());
  for (const char* file :
       {"TRAFFIC.DAT", "LOG.KV", "LPT1", "TRAFFIC.xyz", "LOG.BAK", "LOG.xyz", "REMOVAL.JNL",
        "--html", "--json", "TRAFFIC.xyz.html", "TRAFFIC.xyz.json"}) {
    // Every file, flag and export name listed must appear in the help text.
    EXPECT_NE(help.find(file), std::string::npos) << file;
  }
  // A refusal is one line and does not repeat what was typed.
  const std::string refusal = read_command_line(std::vector<std::string_view>{"\x1b[2J"}).message;
  EXPECT_EQ(refusal.find('\x1b'), std::string::npos);
  // The only newline is the last character, so the refusal is exactly one line.
  EXPECT_EQ(refusal.find('\n'), refusal.size() - 1);
}

}  // namespace
}  // namespace traffic
