#pragma once
// The report reads counts and months from the store as floats that bad log
// data may have bent; these turn them into row counts and table indexes that
// can never leave the tables.

#include <optional>

#include "traffic/stats/traffic_stats.h"

namespace traffic {

// The calendar index 1-12 of a month number (rounded, ties to even), or
// nothing for any other value, NaN and infinities included.
std::optional<int> calendar_month(float month);

// Number of user rows in use: user_count rounded, kept within 0..max_users.
int user_rows(const TrafficStats& stats);

// Day rows of the hour-by-day tables: the days_in_month entry of
// table_month, 0 when the month is not a calendar month, at most 31.
int day_rows(const TrafficStats& stats);

// The month name for the two digits of a stamp (characters 3 and 4); empty
// when they do not give a calendar month.
std::string_view month_name_of_stamp(const TrafficStats& stats);

}  // namespace traffic
