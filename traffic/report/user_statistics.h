#pragma once
// The user table in callsign order and the last page of the report.

#include "platform/screen.h"
#include "traffic/stats/traffic_stats.h"
#include "traffic/text/text_output.h"

namespace traffic {

// Shows "SORTING USER DATA" and puts the user rows in ascending callsign
// order (byte order, so upper case before lower case) by exchanging whole
// records; equal callsigns keep their places. The store's user lookups
// follow the rows to their new places.
void sort_users(TrafficStats& stats, platform::Screen& screen);

// One line per user in the table's current order; it does not sort.
void write_user_statistics(TextOutput& out, const TrafficStats& stats);

}  // namespace traffic
