/*
 * Checks write_summary and write_message_totals against their rendered lines. The cases cover a
 * month without connects and the split of connect minutes into hours and minutes. They also cover
 * values too wide for their fields, which get a leading '%', and sums that take in only the first
 * user_count rows.
 */
#include "traffic/report/summary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "traffic/report/report_test_lines.h"

namespace traffic {
namespace {

// The label starts at column 5, the colon stands at 33, and spaces run up to the value field at
// column 38.
const std::string time_label = "    Total System Connect Time   :    ";

// Default stats hold one user row with no minutes, so both averages print 0.0. A connects_total of
// 0 takes the zero branch, and 0 divided by a user count of 1 is 0.
TEST(Summary, MonthWithoutConnectsShowsZeroAverageAndGoesOn) {
  TrafficStats stats;  // only the preset SYSOP row
  stats.lines_read = 1;
  const auto lines = test::file_lines([&](TextOutput& out) { write_summary(out, stats, 0); });
  const std::vector<std::string> expected = {
      time_label + "    0   minutes ( 0 Hours, 0 Minutes )",
      "    Average Time per Connect    :      0.0   minutes",
      "    Average User Connect Time   :      0.0   minutes",
      "    Total Log Records Read:     :        1",
      "    Total Number of Users       :        1",
      "    System Off Line             :        0   minutes",
      "    System Off Line             :        0   times",
  };
  EXPECT_EQ(lines, expected);
}

TEST(Summary, ConnectTimeBreakdownAndWideValues) {
  struct Case {
    float minutes;
    float connects;
    std::string time_line;
    std::string per_connect_line;
  };
  const std::string average = "    Average Time per Connect    :    ";
  // 59 and 60 straddle the first whole hour. 99995 / 100 gives 999.95, which rounds up to 1000.0
  // and so no longer fits "###.#".
  const std::vector<Case> cases = {
      {59, 1, time_label + "   59   minutes ( 0 Hours, 59 Minutes )", average + " 59.0   minutes"},
      {60, 1, time_label + "   60   minutes ( 1 Hours, 0 Minutes )", average + " 60.0   minutes"},
      // 123.45 is stored as 123.4499969...: single precision rounds it down.
      {12345, 100, time_label + "12345   minutes ( 205 Hours, 45 Minutes )",
       average + "123.4   minutes"},
      {-30, 1, time_label + "  -30   minutes (-1 Hours,-30 Minutes )", average + "-30.0   minutes"},
      {100000, 3, time_label + "%100000 minutes ( 1666 Hours, 40 Minutes )",
       average + "%33333.3minutes"},
      {99995, 100, time_label + "99995   minutes ( 1666 Hours, 35 Minutes )",
       average + "%1000.0 minutes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.minutes);
    TrafficStats stats;
    // By default only row 1 is counted, so the total equals c.minutes.
    stats.user(1).connect_minutes = c.minutes;
    const auto lines =
        test::file_lines([&](TextOutput& out) { write_summary(out, stats, c.connects); });
    // A user average too wide for its field pushes "minutes" to a line of its own.
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[0], c.time_line);
    EXPECT_EQ(lines[1], c.per_connect_line);
  }
}

// Row 4 lies beyond user_count 3 and is left out, giving 10 + 20 + 30.5 = 60.5 minutes. 60.5 / 4
// connects = 15.125 shows as 15.1, and 60.5 / 3 users = 20.17 shows as 20.2.
TEST(Summary, TotalsAreSummedOverEveryUserRow) {
  TrafficStats stats;
  stats.user_count = 3;
  stats.user(1).connect_minutes = 10;
  stats.user(2).connect_minutes = 20;
  stats.user(3).connect_minutes = 30.5f;
  stats.user(4).connect_minutes = 1000;  // beyond user_count
  stats.offline_minutes = 90;
  stats.offline_count = 1;
  const auto lines = test::file_lines([&](TextOutput& out) { write_summary(out, stats, 4); });
  ASSERT_EQ(lines.size(), 7u);
  // 60.5 minutes: the field rounds half up, the breakdown rounds to even.
  EXPECT_EQ(lines[0], time_label + "   61   minutes ( 1 Hours, 0 Minutes )");
  EXPECT_EQ(lines[1], "    Average Time per Connect    :     15.1   minutes");
  EXPECT_EQ(lines[2], "    Average User Connect Time   :     20.2   minutes");
  EXPECT_EQ(lines[4], "    Total Number of Users       :        3");
  EXPECT_EQ(lines[5], "    System Off Line             :       90   minutes");
}

// Handled is 1 + 2 + 3 + 14 + 100000 = 100020, with bulletins summed as 4 + 10 over both rows. The
// 50 killed, the 70 read and row 3's 7 forwarded stay out of it.
TEST(MessageTotals, HandledCountsSentAndForwardedButNotKilledOrRead) {
  TrafficStats stats;
  stats.user_count = 2;
  UserRecord& a = stats.user(1);
  a.msgs_sent_untagged = 1;
  a.msgs_sent_private = 2;
  a.msgs_sent_nts = 3;
  a.msgs_sent_bulletin = 4;
  a.msgs_killed = 50;
  a.msgs_read = 70;
  UserRecord& b = stats.user(2);
  b.msgs_sent_bulletin = 10;
  b.msgs_forwarded = 100000;
  stats.user(3).msgs_forwarded = 7;  // beyond user_count
  const auto lines = test::file_lines([&](TextOutput& out) { write_message_totals(out, stats); });
  const std::vector<std::string> expected = {
      "    Total Messages Handled        :    %100020",
      "    Untagged Messages Handled     :        1",
      "    Private Messages Handled      :        2",
      "    Bulletin Messages Handled     :       14",
      "    NTS Messages Handled          :        3",
      "    Total Messages Killed         :       50",
      "    Total Messages Forwarded      :    %100000",
  };
  EXPECT_EQ(lines, expected);
}

}  // namespace
}  // namespace traffic
