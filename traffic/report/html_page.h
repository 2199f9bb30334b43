#pragma once
// The month as one self-contained web page: tables, heat maps and bar
// charts in inline CSS and SVG, no script and nothing fetched.

#include <string_view>

#include "platform/byte_sink.h"
#include "traffic/report/error_side_file.h"
#include "traffic/stats/traffic_stats.h"

namespace traffic {

// The user table in its current (the report's sorted) order; the error list
// is streamed from `errors`.
void write_month_page(platform::ByteSink& out, const TrafficStats& stats,
                      std::string_view station_call, ErrorSideFile& errors);

}  // namespace traffic
