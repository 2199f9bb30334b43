// traffic: the monthly traffic report from the BBS log.

#include <sys/stat.h>
#include <unistd.h>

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

// Standard error and standard output are one file that is not a terminal
// (2>&1 into a transcript): the transcript holds it all already.
bool stderr_is_the_transcript() {
  struct ::stat out = {};
  struct ::stat err = {};
  if (::isatty(STDOUT_FILENO) || ::fstat(STDOUT_FILENO, &out) != 0 ||
      ::fstat(STDERR_FILENO, &err) != 0) {
    return false;
  }
  return out.st_dev == err.st_dev && out.st_ino == err.st_ino;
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
  const platform::YearMonth today = platform::current_month();
  auto run = std::make_unique<traffic::Run>(*console, today.year);
  run->month = today.month;
  run->exports = command.exports;
  int status = 0;
  bool input_ended = false;
  // An error stop's message and note, once shown on the screen.
  std::string stop;
  const auto show_stop = [&](const std::string& message, const std::string& note) {
    stop = message + note;
    return traffic::show_error_stop(*console, message, note);
  };
  try {
    status = static_cast<int>(traffic::run_traffic(*run));
  } catch (const platform::InputEnded&) {
    input_ended = true;
    status = 1;
  } catch (const traffic::NotedStop& e) {
    status = show_stop(e.what(), e.location_note);
  } catch (const platform::FileError& e) {
    status = show_stop(traffic::file_message(e), traffic::file_note(e, stop_files(*run)));
  } catch (const std::exception& e) {
    status = show_stop(e.what(), traffic::phase_note(run->phase, stop_files(*run)));
  }
  const std::vector<std::string> notes = std::move(run->notes);
  // The last screen is shown and the terminal restored before anything
  // goes to standard error.
  run.reset();
  console.reset();
  // Cron mails standard error and the journal keeps it: what went wrong,
  // and what the operator must hear, reach it even when the transcript
  // cannot be read, or written (a full disk).
  const bool transcript_has_it = stderr_is_the_transcript();
  if (!transcript_has_it) {
    for (const std::string& note : notes) std::fprintf(stderr, "traffic: %s\n", note.c_str());
  }
  if (!stop.empty() && !::isatty(STDOUT_FILENO) && !transcript_has_it) {
    std::fprintf(stderr, "traffic: %s\n", stop.c_str());
  }
  if (input_ended) std::fprintf(stderr, "traffic: %s\n", platform::input_ended_message());
  return status;
}
