#pragma once
// The phases of a run of traffic, in their one order: start-up, settings,
// reading pass, report, and pruning when asked for.

#include "platform/screen.h"

namespace traffic {

struct Run;

// Clears the screen and fills the calendar for the computer's year.
void start_up(Run& run);

// The whole run; returns after "DONE.". Failures propagate as ErrorStop.
void run_traffic(Run& run);

}  // namespace traffic
