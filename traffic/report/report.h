#pragma once
// One complete copy of the monthly report, in two parts: the user pages come
// last and are written after the user table has been sorted.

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

// Every section before the user statistics, up to and including the page
// break before them. The printer copy starts with a page break of its own.
// Every total starts from zero here.
void write_report_sections(TextOutput& out, bool printer_copy, const TrafficStats& stats,
                           std::string_view station_call);

// The user statistics in the table's current order, and their page break.
void write_user_pages(TextOutput& out, const TrafficStats& stats);

}  // namespace traffic
