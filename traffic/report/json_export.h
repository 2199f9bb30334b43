#pragma once
// The month's figures as JSON for other tools (format bbs-traffic-month/1).

#include <string_view>

#include "platform/byte_sink.h"
#include "traffic/report/error_side_file.h"
#include "traffic/stats/traffic_stats.h"

namespace traffic {

inline constexpr std::string_view json_format = "bbs-traffic-month/1";

// The user table in its current (the report's sorted) order; the error list
// is streamed from `errors`, entry by entry.
void write_month_json(platform::ByteSink& out, const TrafficStats& stats,
                      std::string_view station_call, ErrorSideFile& errors);

}  // namespace traffic
