#pragma once
// The hand-worked month behind testdata/february_file_copy.txt: February of
// a leap year, users in order of first appearance, a connect across
// midnight, forwards, an off-line period, traffic on two ports, and cells
// outside the shown ranges that must stay out of every total.

#include <string_view>

#include "traffic/stats/traffic_stats.h"

namespace traffic::test {

inline constexpr std::string_view february_station = "W1XYZ";

inline UserRecord& add_user(TrafficStats& stats, const char* callsign) {
  stats.user_count += 1;
  UserRecord& user = stats.user(static_cast<int>(stats.user_count));
  user.callsign = callsign;
  return user;
}

inline TrafficStats february_store() {
  TrafficStats stats;
  fill_calendar(stats, 1988);
  stats.first_stamp = "880201 0003";
  stats.last_stamp = "880229 2358";
  stats.year_text = "88";
  stats.report_month = 2;
  stats.table_month = 2;
  stats.lines_read = 1234;
  stats.offline_minutes = 125;
  stats.offline_count = 2;

  UserRecord& sysop = stats.user(1);
  sysop.msgs_read = 2;
  sysop.msgs_sent_bulletin = 1;

  UserRecord& w1abc = add_user(stats, "W1ABC");  // 00:03, 23:50-00:10 across midnight, 12:xx
  w1abc.port_connects[0] = 3;
  w1abc.connect_minutes = 45;
  w1abc.logoffs = 3;
  w1abc.msgs_read = 5;
  w1abc.msgs_sent_private = 2;
  w1abc.msgs_killed = 1;

  UserRecord& lower = add_user(stats, "k9zz");
  lower.port_connects[0] = 1;
  lower.connect_minutes = 7;
  lower.logoffs = 1;
  lower.msgs_read = 1;
  lower.msgs_sent_untagged = 1;
  lower.msgs_forwarded = 1;

  UserRecord& bbs = add_user(stats, "N0FWD");
  bbs.port_connects[1] = 2;
  bbs.connect_minutes = 30;
  bbs.logoffs = 1;
  bbs.link_failures = 1;
  bbs.msgs_sent_private = 3;
  bbs.msgs_sent_nts = 2;
  bbs.msgs_forwarded = 12;

  UserRecord& long_call = add_user(stats, "AB1CDEFGHIJK");
  long_call.port_connects[1] = 1;
  long_call.connect_minutes = 10;
  long_call.logoffs = 1;
  long_call.msgs_sent_bulletin = 4;
  long_call.msgs_forwarded = 3;

  add_user(stats, "KA2XYZ");  // no activity at all

  UserRecord& upper = add_user(stats, "K9ZZ");
  upper.port_connects[1] = 1;
  upper.connect_minutes = 8;
  upper.link_failures = 1;
  upper.msgs_read = 3;

  auto& connects = stats.connects_by_day_hour;
  connects[1][0] = 1;
  connects[2][9] = 2;
  connects[14][23] = 2;
  connects[20][3] = 1;
  connects[29][12] = 2;
  connects[0][1] = 7;   // no day 0 row
  connects[30][5] = 4;  // beyond February
  connects[31][5] = 9;

  auto& forwards = stats.forwards_by_day_hour;
  forwards[2][9] = 1;
  forwards[14][23] = 5;
  forwards[15][0] = 7;
  forwards[29][12] = 3;
  forwards[31][0] = 6;

  auto& channel_connects = stats.channels.channel_connects;
  auto& channel_minutes = stats.channels.channel_minutes;
  channel_connects[0][1] = 4;
  channel_minutes[0][1] = 52;
  channel_connects[1][1] = 1;
  channel_connects[1][2] = 3;
  channel_minutes[1][1] = 8;
  channel_minutes[1][2] = 40;
  channel_connects[2][0] = 2;  // channel 0 only: port 2 gets no lines
  channel_minutes[2][3] = 15;
  channel_connects[8][1] = 5;  // port 8 is not shown

  stats.level_connects[0] = 3;  // level 0 is not shown
  stats.level_connects[1] = 6;
  stats.level_connects[2] = 2;
  stats.level_connects[12] = 1;
  stats.level_minutes[1] = 80;
  stats.level_minutes[2] = 20;
  stats.level_minutes[12] = 1;
  return stats;
}

}  // namespace traffic::test
