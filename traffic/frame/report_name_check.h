#pragma once
// The report file's name, checked before the run writes anything: it must
// not be the settings file or the log being read.

#include <optional>

#include "platform/file_id.h"
#include "traffic/stats/traffic_stats.h"

namespace traffic {

// Stops with NotedStop("Bad file name") when this month's report file is
// the same file as TRAFFIC.DAT or as `log` (the open log), under any name
// or spelling. A name that is not plain passes: the report stage stops on
// it as before.
void check_report_name(const TrafficStats& stats, std::optional<platform::FileId> log);

}  // namespace traffic
