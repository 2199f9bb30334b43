#pragma once
// The two tables of counts by hour of day and day of the month.

#include "traffic/stats/traffic_stats.h"
#include "traffic/text/text_output.h"

namespace traffic {

enum class HourDayTable { connects, forwards };

// Writes the whole section with its surrounding empty lines and returns the
// grand total of the printed cells, summed from zero.
float write_hour_day_table(TextOutput& out, const TrafficStats& stats, HourDayTable which);

}  // namespace traffic
