#pragma once
// The report's figures as values, summed in the report's own order so that
// the export carries the very floats the report prints from.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "traffic/stats/traffic_stats.h"

namespace traffic {

struct DayHourFigures {
  int days = 0;  // rows 1..days of `cells`
  const DayHourTable* cells = nullptr;
  std::array<float, table_hours> hour_totals{};
  std::array<float, table_days> day_totals{};  // index = day
  float grand_total = 0;
};

struct MonthFigures {
  std::optional<int> month;  // 1-12 from the stamp, as the heading names it
  std::string month_name;
  std::string year;
  DayHourFigures connects;
  DayHourFigures forwards;

  float total_minutes = 0;
  float total_hours = 0;
  std::int32_t total_rest_minutes = 0;
  float minutes_per_connect = 0;
  float minutes_per_user = 0;

  float messages_handled = 0, untagged = 0, private_sent = 0, bulletin = 0, nts = 0, killed = 0,
        forwarded = 0;

  int user_rows = 0;
};

MonthFigures month_figures(const TrafficStats& stats);

// What the user table's "Msgs Sent" column adds up.
float messages_sent(const UserRecord& user);

// Ports 0-7 the report lists: those with connects on channels 1-4.
bool port_listed(const TrafficStats& stats, int port);

}  // namespace traffic
