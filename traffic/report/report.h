#pragma once
// One complete copy of the monthly report.

#include <functional>
#include <string>
#include <string_view>

#include "traffic/stats/traffic_stats.h"
#include "traffic/text/text_output.h"

namespace traffic {

// "TRAFFIC." and characters 2 to 4 of first_stamp (fewer when the stamp is
// shorter). Those characters come from the log: anything a plain file name
// may not hold ends the run with "Bad file name", so the name can never
// reach another directory or a device.
std::string report_file_name(const TrafficStats& stats);

// Writes every section in order into `out`. The printer copy starts with a
// page break of its own. `sort_before_users`, when set, runs just before the
// user statistics (it sorts the table); every total starts from zero here.
void write_report(TextOutput& out, bool printer_copy, TrafficStats& stats,
                  std::string_view station_call, const std::function<void()>& sort_before_users);

}  // namespace traffic
