#pragma once
// The names of the report file and of the exports asked for, checked before
// the run writes anything: none may be the settings file or the log being
// read.

#include <optional>

#include "platform/file_id.h"
#include "traffic/report/export_stage.h"
#include "traffic/stats/traffic_stats.h"

namespace traffic {

// Stops with NotedStop("Bad file name") when this month's report file, or
// TRAFFIC.xyz.json / .html where `exports` asks for them, is the same file
// as TRAFFIC.DAT or as `log` (the open log), under any name or spelling. A
// name that is not plain passes: the report stage stops on it as before.
void check_report_name(const TrafficStats& stats, std::optional<platform::FileId> log,
                       ExportChoice exports = {});

}  // namespace traffic
