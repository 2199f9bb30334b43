#pragma once
// The phases of a run of traffic, in their one order: start-up, settings,
// reading pass, report, and pruning when asked for.

#include "platform/screen.h"

namespace traffic {

struct Run;

// Clears the screen and fills the calendar for the computer's year.
void start_up(Run& run);

// How a run that reached "DONE." ended, as its exit status.
enum class RunEnd {
  done = 0,
  // The report is written, but the month is not over by the computer's
  // date and stays in the log.
  month_running = 3,
};

// The whole run; returns after "DONE.". Failures propagate as ErrorStop.
RunEnd run_traffic(Run& run);

// The report month is the computer's month: the log begins with the month
// that is running.
bool report_month_is_current(const Run& run);

}  // namespace traffic
