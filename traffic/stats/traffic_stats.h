#pragma once
// Every accumulator of the reading pass. All numbers are single precision,
// as the report's arithmetic depends on it. Tables have fixed sizes; rows
// and cells are numbered as the log numbers them (rows from 1, days from 0).

#include <array>
#include <string>
#include <string_view>

#include "traffic/stats/user_index.h"
#include "traffic/stats/user_record.h"

namespace traffic {

using DayHourTable = std::array<std::array<float, table_hours>, table_days>;

struct ChannelTable {
  std::array<std::array<float, table_channels>, table_ports> channel_connects{};
  std::array<std::array<float, table_channels>, table_ports> channel_minutes{};

  friend bool operator==(const ChannelTable&, const ChannelTable&) = default;
};

struct TrafficStats {
  TrafficStats();  // the start state: row 1 is "SYSOP" with task 2

  // Period and line count (the reader).
  float lines_read = 0;
  std::string first_stamp;
  std::string last_stamp;
  float report_month = 0;
  std::string year_text;
  float table_month = 0;

  // Calendar, index 1-12 (index 0 unused).
  std::array<float, 13> days_in_month{};
  std::array<std::string, 13> month_names{};
  int computer_year = 0;  // for February and the century when the log's year is not digits

  // UserTable: rows 1..user_count in use; users[0] is row 1.
  float user_count = 1;
  std::array<UserRecord, max_users> users{};
  UserRecord& user(int row) { return users[static_cast<std::size_t>(row - 1)]; }
  const UserRecord& user(int row) const { return users[static_cast<std::size_t>(row - 1)]; }
  // Lookups of the pass. Kept by the operations of user_table.h; a direct
  // change of callsign, task_id or user_count (the report's sort) leaves it
  // stale until rebuild_user_index.
  UserIndex user_index;

  DayHourTable connects_by_day_hour{};
  DayHourTable forwards_by_day_hour{};
  ChannelTable channels;

  float open_channels = 0;
  float level_since = 0;
  std::array<float, levels> level_connects{};
  std::array<float, levels> level_minutes{};

  float offline_minutes = 0;
  float offline_count = 0;
  float last_stop_day = 0, last_stop_hour = 0, last_stop_minute = 0;

  friend bool operator==(const TrafficStats&, const TrafficStats&) = default;
};

// Fills days_in_month (February 29 when the last two digits of `year` divide
// by 4) and month_names; `year` is the computer's year.
void fill_calendar(TrafficStats& stats, int year);

// The log's own year, from its first line: February follows it.
void set_log_year(TrafficStats& stats, std::string_view year_text);

// Minutes of the month: day * 1440 + hour * 60 + minute.
inline float minutes_of_month(float day, float hour, float minute) {
  return static_cast<float>(static_cast<double>(day) * 1440.0 + static_cast<double>(hour) * 60.0 +
                            static_cast<double>(minute));
}

}  // namespace traffic
