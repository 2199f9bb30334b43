#pragma once
// The computer's date, of which only the year is used.

namespace platform {

// The year of the local date now, e.g. 2026.
int current_year();

}  // namespace platform
