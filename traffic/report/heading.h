#pragma once
// The report's heading block, its centred titles and page breaks.

#include <string_view>

#include "traffic/stats/traffic_stats.h"
#include "traffic/text/centre.h"
#include "traffic/text/text_output.h"

namespace traffic {

// A line that holds just the form feed.
void write_page_break(TextOutput& out);

// The lines before the first section; the printer copy starts with a page
// break and an empty line of its own.
void write_heading(TextOutput& out, bool printer_copy, const TrafficStats& stats,
                   std::string_view station_call);

}  // namespace traffic
