#include "traffic/stats/traffic_stats.h"

namespace traffic {

TrafficStats::TrafficStats() {
  user(1).callsign = "SYSOP";
  user(1).task_id = 2;
  user_index.rebuild(users, 1);
}

void fill_calendar(TrafficStats& stats, int year) {
  static constexpr int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  static constexpr const char* names[12] = {"January",   "February", "March",    "April",
                                            "May",       "June",     "July",     "August",
                                            "September", "October",  "November", "December"};
  for (int m = 1; m <= 12; ++m) {
    stats.days_in_month[m] = static_cast<float>(lengths[m - 1]);
    stats.month_names[m] = names[m - 1];
  }
  // Only the last two digits count: no century rule.
  int two_digits = year % 100;
  if (two_digits < 0) two_digits = -two_digits;
  if (two_digits % 4 == 0) stats.days_in_month[2] = 29;
}

}  // namespace traffic
