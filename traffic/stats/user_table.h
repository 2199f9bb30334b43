#pragma once
// The user table operations of the pass. They keep TrafficStats::user_index
// in step with the rows, so lookups stay constant-time.

#include <string_view>

#include "traffic/stats/traffic_stats.h"

namespace traffic {

// The row of `callsign` (exact, case-sensitive), appending it as a zeroed
// row when it is new. Returns 0, with appended false, when the table already
// holds max_users rows and the callsign is not among them.
int find_or_add_user(TrafficStats& stats, std::string_view callsign, bool& appended);

// Sets a row's task_id; the only way the pass changes it.
void set_task_id(TrafficStats& stats, int row, float task);

// The lowest row in use whose task_id equals `task`, or 0: what a walk from
// row 1 would find.
int first_user_with_task(const TrafficStats& stats, float task);

// Re-indexes rows 1..user_count after they were changed directly. Needed
// only when lookups follow such a change.
void rebuild_user_index(TrafficStats& stats);

// Puts the user rows in ascending callsign order (byte order, so upper case
// before lower case) by exchanging whole records; equal callsigns keep their
// places. Lookups follow the rows to their new places.
void sort_users(TrafficStats& stats);

}  // namespace traffic
