// traffic: the monthly traffic report from the BBS log.

#include <cstdio>
#include <exception>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/failure.h"
#include "traffic/frame/command_line.h"
#include "traffic/frame/main_flow.h"
#include "traffic/frame/run.h"
#include "traffic/prune/prune_log.h"
#include "traffic/text/error_display.h"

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

  const std::unique_ptr<platform::Console> console = platform::Console::open_standard();
  const auto run = std::make_unique<traffic::Run>(*console, platform::current_year());
  try {
    traffic::run_traffic(*run);
    return 0;
  } catch (const platform::InputEnded&) {
    std::fprintf(stderr, "traffic: %s\n", platform::input_ended_message());
    return 1;
  } catch (const traffic::PruneFailure& e) {
    return traffic::show_error_stop(*console, e.what(), e.location_note);
  } catch (const std::exception& e) {
    return traffic::show_error_stop(*console, e.what(), run->phase);
  }
}
