// traffic: the monthly traffic report from the BBS log.

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/failure.h"
#include "platform/file_error.h"
#include "traffic/frame/command_line.h"
#include "traffic/frame/main_flow.h"
#include "traffic/frame/run.h"
#include "traffic/frame/stop_note.h"
#include "traffic/text/error_stop.h"
#include "traffic/text/error_display.h"
#include "traffic/text/file_messages.h"
#include "traffic/text/text_ops.h"

namespace {

// The files a stop can concern, by the names this run gives them.
traffic::StopFiles stop_files(const traffic::Run& run) {
  traffic::StopFiles files{run.settings.log_file_name, {}};
  // Spelled as the report stage spells it, even when that name is refused.
  if (!run.stats.first_stamp.empty())
    files.report = "TRAFFIC." + std::string(traffic::mid(run.stats.first_stamp, 2, 3));
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const traffic::Command command = traffic::read_command_line(args);
  switch (command.action) {
    case traffic::CommandAction::help:
    case traffic::CommandAction::version:
      std::fputs(command.message.c_str(), stdout);
      return 0;
    case traffic::CommandAction::refuse:
      std::fputs(command.message.c_str(), stderr);
      return 2;
    case traffic::CommandAction::run:
      break;
  }

  std::unique_ptr<platform::Console> console;
  try {
    console = platform::Console::open_standard();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "traffic: %s\n", e.what());
    return 1;
  }
  auto run = std::make_unique<traffic::Run>(*console, platform::current_year());
  run->exports = command.exports;
  int status = 0;
  bool input_ended = false;
  try {
    traffic::run_traffic(*run);
  } catch (const platform::InputEnded&) {
    input_ended = true;
    status = 1;
  } catch (const traffic::NotedStop& e) {
    status = traffic::show_error_stop(*console, e.what(), e.location_note);
  } catch (const platform::FileError& e) {
    status = traffic::show_error_stop(*console, traffic::file_message(e),
                                      traffic::file_note(e, stop_files(*run)));
  } catch (const std::exception& e) {
    status = traffic::show_error_stop(*console, e.what(),
                                      traffic::phase_note(run->phase, stop_files(*run)));
  }
  // The last screen is shown and the terminal restored before anything
  // goes to standard error.
  run.reset();
  console.reset();
  if (input_ended) std::fprintf(stderr, "traffic: %s\n", platform::input_ended_message());
  return status;
}
