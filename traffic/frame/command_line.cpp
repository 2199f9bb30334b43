// The command line: help, version, or a run with its exports.
#include "traffic/frame/command_line.h"

namespace traffic {

// Returns a view of a string literal, so the text outlives every caller. read_command_line copies
// it into the help message. The text lists each file a run reads or writes, and the exit statuses
// 0, 1, 2 and 3.
std::string_view help_text() {
  return "Usage: traffic [--html] [--json]\n"
         "Writes the monthly traffic report from one month of the BBS log.\n"
         "Run it in the folder of its files; it asks for anything it needs\n"
         "(answers may be piped in, one per line).\n"
         "\n"
         "  --html    also write the month as a web page, TRAFFIC.xyz.html\n"
         "  --json    also write the month's figures as data, TRAFFIC.xyz.json\n"
         "\n"
         "Reads     TRAFFIC.DAT   the settings (asked for and written when missing)\n"
         "          the log       LOG.KV unless the settings name another\n"
         "Writes    LPT1          the printer copy and the log-error list\n"
         "          TRAFFIC.xyz   the report (x: last digit of the year, yz: month)\n"
         "          TRAFFIC.xyz.html, TRAFFIC.xyz.json  with --html, --json\n"
         "          LOG.BAK       the whole old log, when the month is removed\n"
         "          LOG.xyz       the removed month's lines\n"
         "          REMOVAL.JNL   while the month is removed, or after a removal was\n"
         "                        cut short: the next run finishes or undoes it\n"
         "\n"
         "Exit status: 0 when the report was written (and the month removed when\n"
         "asked), 3 when it was written but the month is still running and stays\n"
         "in the log, 1 when the run stopped on an error or the answers ran out,\n"
         "2 for a bad argument.\n";
}

Command read_command_line(std::span<const std::string_view> args) {
  // No arguments gives a plain run: the default Command has action run, an empty message and both
  // export flags off.
  if (args.empty()) return {};
  // --help and --version are answered only when they stand alone. Mixed with anything, as in
  // {"--html", "--help"}, they reach the loop and are refused there.
  if (args.size() == 1 && args[0] == "--help")
    return {CommandAction::help, std::string(help_text()), {}};
  if (args.size() == 1 && args[0] == "--version") {
    // With program_version at "1.2", the message is "traffic 1.2\n".
    return {CommandAction::version, "traffic " + std::string(program_version) + "\n", {}};
  }
  Command run;
  // The flags may repeat and come in any order, since each only sets its flag to true. {"--json",
  // "--html", "--json"} turns both on. The first other argument, even an empty one, ends the loop
  // with a refusal, and any flags set before it are dropped.
  for (const std::string_view arg : args) {
    if (arg == "--html") {
      run.exports.html = true;
    } else if (arg == "--json") {
      run.exports.json = true;
    } else {
      // The argument is not echoed: it could hold control codes for the terminal.
      return {
          CommandAction::refuse, "traffic: takes only --html and --json; try traffic --help\n", {}};
    }
  }
  // Reached only when every argument was --html or --json, so the action stays run and the message
  // stays empty.
  return run;
}

}  // namespace traffic
