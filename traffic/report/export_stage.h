#pragma once
// The month's data file and web page, written beside the report file.

#include <filesystem>
#include <string>
#include <string_view>

#include "traffic/report/error_side_file.h"
#include "traffic/stats/traffic_stats.h"

namespace traffic {

struct ExportChoice {
  bool json = false;
  bool html = false;
  bool any() const { return json || html; }
  friend bool operator==(const ExportChoice&, const ExportChoice&) = default;
};

// Writes `report_name`.json and/or `report_name`.html in `folder`; a file
// that cannot be written throws platform::FileError.
void write_month_exports(const std::filesystem::path& folder, const std::string& report_name,
                         ExportChoice choice, const TrafficStats& stats,
                         std::string_view station_call, ErrorSideFile& errors);

}  // namespace traffic
