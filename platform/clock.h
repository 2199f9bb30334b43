#pragma once
// The computer's date: its year, and its month.

namespace platform {

// The year of the local date now, e.g. 2026.
int current_year();

struct YearMonth {
  int year = 0;
  int month = 0;  // 1 to 12
};

// The year and month of the local date now.
YearMonth current_month();

}  // namespace platform
