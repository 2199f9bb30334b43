#pragma once
// The last page of the report: one line per user.

#include "traffic/stats/traffic_stats.h"
#include "traffic/text/text_output.h"

namespace traffic {

// One line per user in the table's current order; it does not sort.
void write_user_statistics(TextOutput& out, const TrafficStats& stats);

}  // namespace traffic
