/*
 * Tests on_connected. A good connect finds or adds the user's row, stores its connect time, port
 * and task, adds to the day-and-hour and port-and-channel tables, and raises the open-channel
 * level. Bad callsigns and a full user table each write one error entry and leave TrafficStats
 * equal to a copy taken beforehand. Each case builds its own Bench, and total() sums every cell of
 * a two-level table, so a check of 1 shows exactly one write landed.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "traffic/stats/handler_test_support.h"
#include "traffic/stats/handlers.h"

namespace traffic {
namespace {

using testing::Bench;
using testing::connected;
using testing::entry;
using testing::stamp;

// Works for any table whose rows are ranges of floats, such as connects_by_day_hour or
// channel_connects.
template <class Table>
float total(const Table& table) {
  float sum = 0;
  for (const auto& row : table) sum += std::accumulate(row.begin(), row.end(), 0.0f);
  return sum;
}

TEST(ConnectTest, ConnectOpensTheUsersConnectionAndCountsIt) {
  Bench b;
  // The arguments after the stamp are task '4', channel '2' and port '3'. That is why the channel
  // cell checked below is [port][channel] = [3][2].
  on_connected(b.stats, b.errors, connected(stamp(5, 14, 7), '4', '2', '3', "W1AW"), 20);

  ASSERT_EQ(b.stats.user_count, 2.0f);
  const UserRecord& u = b.stats.user(2);
  EXPECT_EQ(u.callsign, "W1AW");
  EXPECT_EQ(u.port_connects, (std::array<float, ports>{0, 0, 0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(u.connect_day, 5.0f);
  EXPECT_EQ(u.connect_hour, 14.0f);
  EXPECT_EQ(u.connect_minute, 7.0f);
  EXPECT_EQ(u.task_id, 4.0f);
  EXPECT_EQ(first_user_with_task(b.stats, 4), 2);
  EXPECT_EQ(b.stats.connects_by_day_hour[5][14], 1.0f);
  EXPECT_EQ(total(b.stats.connects_by_day_hour), 1.0f);
  EXPECT_EQ(b.stats.channels.channel_connects[3][2], 1.0f);
  EXPECT_EQ(total(b.stats.channels.channel_connects), 1.0f);
  EXPECT_EQ(b.stats.open_channels, 1.0f);
  // Minutes of the month are day*1440 + hour*60 + minute, so 7200 + 840 + 7 = 8047.
  EXPECT_EQ(b.stats.level_since, 5 * 1440 + 14 * 60 + 7.0f);
  EXPECT_EQ(b.stats.level_connects[1], 1.0f);
  EXPECT_EQ(b.stats.level_minutes, (std::array<float, levels>{}));
  EXPECT_EQ(b.printed(), "");  // a new station is appended silently
  EXPECT_EQ(b.screen.colour(), colour_over_12);
}

// The first word from column 31 is taken. Nine characters pass and ten are rejected, unless via
// follows. An empty callsign still gets a new row, and SYSOP reuses row 1.
TEST(ConnectTest, CallsignRules) {
  struct Case {
    const char* rest;      // from column 31
    const char* callsign;  // nullptr: rejected
    int row;
  };
  const Case cases[] = {
      {"ABCDEFGHI", "ABCDEFGHI", 2},
      {"ABCDEFGHIJ", nullptr, 0},
      {"K0JF more text", "K0JF", 2},
      {"KA9VGABCDEFG via KC6NR", "KA9VGABCDEFG", 2},  // not length-tested
      {"ABCDEFGHIJ K0JF", nullptr, 0},
      {"", "", 2},  // the line ends at column 30
      {"SYSOP", "SYSOP", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rest);
    Bench b;
    const TrafficStats before = b.stats;
    const std::string line = connected(stamp(1, 0, 5), '3', '1', '0', c.rest);
    on_connected(b.stats, b.errors, line, 57);
    if (c.callsign == nullptr) {
      EXPECT_EQ(b.printed(), entry("CONN: INVALID CALLSIGN", 57, line));
      EXPECT_TRUE(b.stats == before);  // not even open_channels
      EXPECT_EQ(b.screen.colour(), colour_connect_callsign);
    } else {
      EXPECT_EQ(b.printed(), "");
      EXPECT_EQ(b.stats.user(c.row).callsign, c.callsign);
      EXPECT_EQ(b.stats.user(c.row).task_id, 3.0f);
      EXPECT_EQ(b.stats.open_channels, 1.0f);
    }
  }
}

// SYSOP's connect reuses row 1, and set_task_id replaces its task 2 with 5, so task 2 finds no
// row.
TEST(ConnectTest, SysopConnectTakesRowOneAndReplacesItsTask) {
  Bench b;
  on_connected(b.stats, b.errors, connected(stamp(2, 9, 0), '5', '1', '1', "SYSOP"), 2);
  EXPECT_EQ(b.stats.user_count, 1.0f);
  EXPECT_EQ(b.stats.user(1).task_id, 5.0f);
  EXPECT_EQ(first_user_with_task(b.stats, 2), 0);
  EXPECT_EQ(first_user_with_task(b.stats, 5), 1);
}

TEST(ConnectTest, SecondConnectReplacesTheOpenOneAndLevelsRise) {
  Bench b;
  // Minutes 100 and 110 of the month.
  on_connected(b.stats, b.errors, connected(stamp(0, 1, 40), '3', '1', '0', "K0JF"), 2);
  // The same callsign keeps row 2. Task 3 is freed, ports 0 and 1 each get one, and with no close
  // in between the level rises to 2, so level_since moves to 110.
  on_connected(b.stats, b.errors, connected(stamp(0, 1, 50), '6', '2', '1', "K0JF"), 3);
  const UserRecord& u = b.stats.user(2);
  EXPECT_EQ(b.stats.user_count, 2.0f);
  EXPECT_EQ(u.connect_minute, 50.0f);
  EXPECT_EQ(u.task_id, 6.0f);
  EXPECT_EQ(first_user_with_task(b.stats, 3), 0);
  EXPECT_EQ(u.port_connects[0] + u.port_connects[1], 2.0f);
  EXPECT_EQ(b.stats.open_channels, 2.0f);
  EXPECT_EQ(b.stats.level_since, 110.0f);
  EXPECT_EQ(b.stats.level_connects[1], 1.0f);
  EXPECT_EQ(b.stats.level_connects[2], 1.0f);
  EXPECT_EQ(b.stats.level_minutes, (std::array<float, levels>{}));  // only closes credit time
}

// Twelve connects raise the level from 1 to 12 and print nothing. The thirteenth writes the
// over-12 line and returns before the level fields, after its row and table counts are written.
TEST(ConnectTest, ThirteenthOpenConnectionIsReportedAndSkipsLevelBookkeeping) {
  Bench b;
  for (int i = 0; i < 12; ++i) {
    on_connected(b.stats, b.errors,
                 connected(stamp(3, 10, i), '1', '1', '1', testing::numbered("U", i)),
                 static_cast<float>(2 + i));
  }
  ASSERT_EQ(b.printed(), "");
  const TrafficStats before = b.stats;
  on_connected(b.stats, b.errors, connected(stamp(3, 11, 0), '7', '2', '2', "LATE"), 99);

  EXPECT_EQ(b.printed(), "SIMULTANEOUS CHANNEL CONNECT OVER 12: ( 13 )\r\n");
  EXPECT_EQ(b.screen.colour(), colour_over_12);
  EXPECT_EQ(b.stats.open_channels, 13.0f);
  EXPECT_EQ(b.stats.level_connects, before.level_connects);
  EXPECT_EQ(b.stats.level_since, before.level_since);
  // The connect itself is counted.
  EXPECT_EQ(b.stats.user(14).callsign, "LATE");
  EXPECT_EQ(b.stats.user(14).task_id, 7.0f);
  EXPECT_EQ(b.stats.user(14).port_connects[2], 1.0f);
  EXPECT_EQ(b.stats.connects_by_day_hour[3][11], 1.0f);
  EXPECT_EQ(b.stats.channels.channel_connects[2][2], 1.0f);
}

// A value with no cell skips that one write; the rest of the connect stands.
TEST(ConnectTest, ValuesWithoutACellSkipOnlyThatWrite) {
  struct Case {
    std::string stamp_text;
    char channel, port;
    float port_connects, day_hour, channel_connects;  // totals counted
  };
  const Case cases[] = {
      {stamp(5, 14, 7), '2', '8', 0, 1, 1},  // port 8: no port_connects entry
      {stamp(5, 14, 7), '2', '9', 0, 1, 0},  // port 9: no cell anywhere
      {stamp(5, 14, 7), '5', '3', 1, 1, 0},  // channel 5
      {stamp(5, 14, 7), 'x', 'y', 1, 1, 1},  // non-digits read as 0
      {"8806-1 1407", '2', '3', 1, 0, 1},    // day -1
      {stamp(32, 14, 7), '2', '3', 1, 0, 1}, {stamp(5, 24, 7), '2', '3', 1, 0, 1},
      {"8806.5 1407", '2', '3', 1, 1, 1},  // day 0.5 rounds to 0
  };
  // Every case still sets the task, open_channels 1 and level 1, showing that a missing cell never
  // ends the handler early.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stamp_text + " channel " + c.channel + " port " + c.port);
    Bench b;
    on_connected(b.stats, b.errors, connected(c.stamp_text, '4', c.channel, c.port, "K0JF"), 2);
    const UserRecord& u = b.stats.user(2);
    EXPECT_EQ(std::accumulate(u.port_connects.begin(), u.port_connects.end(), 0.0f),
              c.port_connects);
    EXPECT_EQ(total(b.stats.connects_by_day_hour), c.day_hour);
    EXPECT_EQ(total(b.stats.channels.channel_connects), c.channel_connects);
    EXPECT_EQ(u.task_id, 4.0f);
    EXPECT_EQ(b.stats.open_channels, 1.0f);
    EXPECT_EQ(b.stats.level_connects[1], 1.0f);
  }
  Bench b;
  on_connected(b.stats, b.errors, connected("8806-1 1407", '2', '3', 'x', "K0JF"), 2);
  EXPECT_EQ(b.stats.user(2).connect_day, -1.0f);  // kept as read
}

// Rows 2 through max_users are filled, so find_or_add_user has no room for a new callsign.
TEST(ConnectTest, FullTableReportsAndChangesNothing) {
  Bench b;
  bool appended = false;
  for (int i = 2; i <= max_users; ++i)
    find_or_add_user(b.stats, testing::numbered("U", i), appended);
  const TrafficStats before = b.stats;
  const std::string line = connected(stamp(5, 14, 7), '4', '2', '3', "NEWCALL");
  on_connected(b.stats, b.errors, line, 4321);
  EXPECT_EQ(b.printed(), entry("USER TABLE FULL IN LINE", 4321, line));
  EXPECT_TRUE(b.stats == before);
  EXPECT_EQ(b.screen.colour(), colour_connect_callsign);

  // A callsign already in the table still connects.
  on_connected(b.stats, b.errors, connected(stamp(5, 14, 8), '4', '2', '3', "U300"), 4322);
  // Row 300 comes from i = 300 in the fill loop, which starts at row 2 with i = 2.
  EXPECT_EQ(b.stats.user(300).task_id, 4.0f);
  EXPECT_EQ(b.stats.open_channels, 1.0f);
}

}  // namespace
}  // namespace traffic
