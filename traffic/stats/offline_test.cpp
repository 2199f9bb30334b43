/*
 * Feeds built log lines through the handlers and checks the off-line totals, the table month and
 * the recorded stop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "traffic/stats/handler_test_support.h"
#include "traffic/stats/handlers.h"

namespace traffic {
namespace {

using testing::Bench;
using testing::connected;
using testing::disconnected;
using testing::link_failure;
using testing::stamp;

std::string end_line(int day, int hour, int minute) { return stamp(day, hour, minute) + " END"; }
std::string begin_line(int day, int hour, int minute, int month = 6) {
  return stamp(day, hour, minute, month) + " BEGIN";
}

// Hands each line to its handler, as the reader would.
void feed(Bench& b, const std::vector<std::string>& lines) {
  // Line numbers start at 2, as the handlers' line_number would for the first entry.
  float n = 2;
  for (const std::string& line : lines) {
    // Columns 13 and 16 of the built lines hold the keywords. A CONNECTED line matches none of
    // them and goes to on_connected.
    if (line.compare(12, 5, "BEGIN") == 0) {
      on_begin(b.stats, line);
    } else if (line.compare(12, 3, "END") == 0) {
      on_end(b.stats, line);
    } else if (line.compare(15, 12, "DISCONNECTED") == 0) {
      on_disconnected(b.stats, b.errors, line, n);
    } else if (line.compare(15, 12, "LINK FAILURE") == 0) {
      on_link_failure(b.stats, b.errors, line, n);
    } else {
      on_connected(b.stats, b.errors, line, n);
    }
    n += 1;
  }
}

TEST(OfflineTest, PeriodsFromTheLatestStop) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    float minutes, count, open_channels, table_month;
  };
  // Across midnight the stop is 10*1440 + 1430 = 15830 and the start is 11*1440 + 20 = 15860, so
  // 30 minutes. A close that ends a connection also records a stop, but a DISCONNECTED line that
  // closes nothing does not.
  const Case cases[] = {
      {"END then BEGIN across midnight",
       {end_line(10, 23, 50), begin_line(11, 0, 20)},
       30,
       1,
       0,
       6},
      {"BEGIN with no stop sets only the month",
       {connected(stamp(2, 8, 0), '3', '1', '0', "A1"), begin_line(2, 9, 0, 7)},
       0,
       0,
       1,
       7},
      {"a close is a stop",
       {connected(stamp(2, 13, 0), '3', '1', '0', "A1"),
        disconnected(stamp(2, 14, 0), '1', '0', "A1"), begin_line(2, 14, 5)},
       5,
       1,
       0,
       6},
      {"a close after END moves the stop",
       {connected(stamp(2, 8, 0), '3', '1', '0', "A1"), end_line(2, 9, 0),
        disconnected(stamp(2, 9, 10), '1', '0', "A1"), begin_line(2, 9, 30)},
       20,
       1,
       0,
       6},
      {"a DISCONNECTED line that closes nothing is no stop",
       {disconnected(stamp(2, 14, 0), '1', '0', "A1"), begin_line(2, 14, 5)},
       0,
       0,
       0,
       6},
      {"a LINK FAILURE line is a stop even without a connection",
       {link_failure(stamp(2, 14, 0), '1', '0', "A1"), begin_line(2, 14, 5)},
       5,
       1,
       0,
       6},
      {"two ENDs: from the second",
       {end_line(2, 9, 0), end_line(2, 9, 15), begin_line(2, 9, 30)},
       15,
       1,
       0,
       6},
      {"BEGIN before the stop counts negative minutes",
       {end_line(2, 10, 0), begin_line(2, 9, 0)},
       -60,
       1,
       0,
       6},
      {"a counted BEGIN clears the stop",
       {end_line(2, 10, 0), begin_line(2, 10, 5), begin_line(2, 11, 0)},
       5,
       1,
       0,
       6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bench b;
    feed(b, c.lines);
    EXPECT_EQ(b.stats.offline_minutes, c.minutes);
    EXPECT_EQ(b.stats.offline_count, c.count);
    EXPECT_EQ(b.stats.open_channels, c.open_channels);
    EXPECT_EQ(b.stats.table_month, c.table_month);
    if (c.count > 0) {
      // After a counted BEGIN every stop field is back to zero.
      EXPECT_EQ(b.stats.last_stop_day + b.stats.last_stop_hour + b.stats.last_stop_minute, 0.0f);
    }
  }
}

// END zeroes open_channels, but the connection of row 2 (row 1 is SYSOP) keeps its start hour and
// task.
TEST(OfflineTest, EndKeepsConnectionsOpen) {
  Bench b;
  feed(b, {connected(stamp(2, 8, 0), '3', '1', '0', "A1"), end_line(2, 9, 0)});
  EXPECT_EQ(b.stats.open_channels, 0.0f);
  EXPECT_EQ(b.stats.last_stop_hour, 9.0f);
  EXPECT_EQ(b.stats.user(2).connect_hour, 8.0f);
  EXPECT_EQ(b.stats.user(2).task_id, 3.0f);
}

}  // namespace
}  // namespace traffic
