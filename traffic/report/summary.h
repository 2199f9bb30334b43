#pragma once
// The labelled figures after the two hour-by-day tables.

#include "traffic/stats/traffic_stats.h"
#include "traffic/text/text_output.h"

namespace traffic {

// Connect time, averages, records read, users and off-line figures.
// `connects_total` is the grand total of this copy's connects table; a month
// without connects shows an average per connect of 0.0.
void write_summary(TextOutput& out, const TrafficStats& stats, float connects_total);

// Messages handled by kind, killed and forwarded, summed over the users.
void write_message_totals(TextOutput& out, const TrafficStats& stats);

}  // namespace traffic
