#pragma once
// What the operator sees when a run ends on an error nothing traps.

#include <string_view>

namespace platform {
class Console;
}

namespace traffic {

// On a new line `message` and `location_note` (e.g. " in the reading
// pass"), then on a new line "Hit any key to return to system". Keys typed
// before are dropped; waits for one key unless the keyboard input has
// ended. Returns the exit status of the run.
int show_error_stop(platform::Console& console, std::string_view message,
                    std::string_view location_note);

}  // namespace traffic
