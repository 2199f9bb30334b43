// The store of the reading pass and the calendar it starts from.
#include "traffic/stats/traffic_stats.h"

#include "traffic/stats/log_year.h"

namespace traffic {

// The index is rebuilt over row 1 so that lookups find SYSOP from the start.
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
  stats.computer_year = year;
  // Empty text is not two digits, so February follows the computer's year, overwriting the 28 the
  // loop wrote.
  stats.days_in_month[2] = static_cast<float>(february_days({}, year));
}

// Must come after fill_calendar, since the fallback reads computer_year.
void set_log_year(TrafficStats& stats, std::string_view year_text) {
  stats.year_text.assign(year_text);
  stats.days_in_month[2] = static_cast<float>(february_days(year_text, stats.computer_year));
}

}  // namespace traffic
