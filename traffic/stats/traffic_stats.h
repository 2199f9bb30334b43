#pragma once
// Every accumulator of the reading pass. All numbers are single precision,
// as the report's arithmetic depends on it. Tables have fixed sizes; rows
// and cells are numbered as the log numbers them (rows from 1, days from 0).

#include <array>
#include <string>

namespace traffic {

inline constexpr int max_users = 300;
inline constexpr int ports = 8;             // port_connects: ports 0-7
inline constexpr int table_ports = 9;       // ChannelTable: ports 0-8
inline constexpr int table_channels = 5;    // ChannelTable: channels 0-4
inline constexpr int table_days = 32;       // days 0-31
inline constexpr int table_hours = 24;      // hours 0-23
inline constexpr int levels = 13;           // levels 0-12

struct UserRecord {
  std::string callsign;
  std::array<float, ports> port_connects{};
  float connect_day = 0, connect_hour = 0, connect_minute = 0;
  float connect_minutes = 0;
  float logoffs = 0;
  float link_failures = 0;
  float task_id = 0;
  float msgs_read = 0;
  float msgs_killed = 0;
  float msgs_sent_untagged = 0;
  float msgs_sent_private = 0;
  float msgs_sent_nts = 0;
  float msgs_sent_bulletin = 0;
  float msgs_forwarded = 0;
};

using DayHourTable = std::array<std::array<float, table_hours>, table_days>;

struct ChannelTable {
  std::array<std::array<float, table_channels>, table_ports> channel_connects{};
  std::array<std::array<float, table_channels>, table_ports> channel_minutes{};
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

  // UserTable: rows 1..user_count in use; users[0] is row 1.
  float user_count = 1;
  std::array<UserRecord, max_users> users{};
  UserRecord& user(int row) { return users[static_cast<std::size_t>(row - 1)]; }
  const UserRecord& user(int row) const { return users[static_cast<std::size_t>(row - 1)]; }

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
};

// Fills days_in_month (February 29 when the last two digits of `year` divide
// by 4) and month_names.
void fill_calendar(TrafficStats& stats, int year);

// Minutes of the month: day * 1440 + hour * 60 + minute.
inline float minutes_of_month(float day, float hour, float minute) {
  return static_cast<float>(static_cast<double>(day) * 1440.0 + static_cast<double>(hour) * 60.0 +
                            static_cast<double>(minute));
}

}  // namespace traffic
