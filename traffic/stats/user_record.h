#pragma once
// One row of the user table, and the sizes of every table of the store.

#include <array>
#include <string>

namespace traffic {

inline constexpr int max_users = 300;
inline constexpr int ports = 8;           // port_connects: ports 0-7
inline constexpr int table_ports = 9;     // ChannelTable: ports 0-8
inline constexpr int table_channels = 5;  // ChannelTable: channels 0-4
inline constexpr int table_days = 32;     // days 0-31
inline constexpr int table_hours = 24;    // hours 0-23
inline constexpr int levels = 13;         // levels 0-12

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

  friend bool operator==(const UserRecord&, const UserRecord&) = default;
};

}  // namespace traffic
