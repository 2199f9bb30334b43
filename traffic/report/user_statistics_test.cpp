#include "traffic/report/user_statistics.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "traffic/report/report_test_lines.h"
#include "traffic/stats/user_table.h"

namespace traffic {
namespace {

void fill_users(TrafficStats& stats, const std::vector<std::string>& callsigns) {
  stats.user_count = static_cast<float>(callsigns.size());
  for (std::size_t i = 0; i < callsigns.size(); ++i) {
    UserRecord& user = stats.user(static_cast<int>(i + 1));
    user.callsign = callsigns[i];
    user.msgs_read = static_cast<float>(i + 1);  // follows its callsign through the sort
  }
}

TEST(SortUsers, OrdersByByteValueAndMovesWholeRecords) {
  struct Case {
    std::vector<std::string> before;
    std::vector<std::string> after;
  };
  const std::vector<Case> cases = {
      {{"SYSOP"}, {"SYSOP"}},
      {{"k9zz", "K9ZZ"}, {"K9ZZ", "k9zz"}},
      {{"w1abc", "W1ABC", "9A1", "SYSOP", "N0FWD"}, {"9A1", "N0FWD", "SYSOP", "W1ABC", "w1abc"}},
      {{"ABC", "AB", "", "ABCD"}, {"", "AB", "ABC", "ABCD"}},
      {{"\xe9"
        "A",
        "zz", "ZZ"},
       {"ZZ", "zz",
        "\xe9"
        "A"}},  // bytes above 127 sort last
  };
  for (const auto& c : cases) {
    TrafficStats stats;
    fill_users(stats, c.before);
    platform::Screen screen;
    sort_users(stats, screen);
    for (std::size_t i = 0; i < c.after.size(); ++i) {
      const UserRecord& user = stats.user(static_cast<int>(i + 1));
      EXPECT_EQ(user.callsign, c.after[i]) << "row " << i + 1;
      const auto original =
          std::find(c.before.begin(), c.before.end(), c.after[i]) - c.before.begin();
      EXPECT_EQ(user.msgs_read, static_cast<float>(original + 1))
          << c.after[i] << " lost its record";
    }
  }
}

TEST(SortUsers, LookupsFindUsersInTheirNewRows) {
  TrafficStats stats;
  bool appended = false;
  for (const char* callsign : {"W1ABC", "K9ZZ", "AB1CD"})
    find_or_add_user(stats, callsign, appended);
  set_task_id(stats, 2, 5);  // W1ABC holds task 5
  platform::Screen screen;
  sort_users(stats, screen);  // AB1CD, K9ZZ, SYSOP, W1ABC
  EXPECT_EQ(find_or_add_user(stats, "W1ABC", appended), 4);
  EXPECT_FALSE(appended);
  EXPECT_EQ(find_or_add_user(stats, "AB1CD", appended), 1);
  EXPECT_EQ(first_user_with_task(stats, 5), 4);
  EXPECT_EQ(first_user_with_task(stats, 2), 3);  // the preset SYSOP task
  EXPECT_EQ(find_or_add_user(stats, "N0NEW", appended), 5);
  EXPECT_TRUE(appended);
}

TEST(SortUsers, EqualCallsignsAreNeverExchanged) {
  TrafficStats stats;
  fill_users(stats, {"B", "A", "B", "B"});
  platform::Screen screen;
  sort_users(stats, screen);
  const std::vector<std::pair<std::string, float>> expected = {
      {"A", 2}, {"B", 1}, {"B", 3}, {"B", 4}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(stats.user(static_cast<int>(i + 1)).callsign, expected[i].first) << "row " << i + 1;
    EXPECT_EQ(stats.user(static_cast<int>(i + 1)).msgs_read, expected[i].second) << "row " << i + 1;
  }
}

TEST(SortUsers, ShowsItsMessageEvenForTheSysopAlone) {
  TrafficStats stats;
  platform::Screen screen;
  screen.write("previous");
  sort_users(stats, screen);
  EXPECT_EQ(screen.row_text(2), std::string(31, ' ') + "SORTING USER DATA" + std::string(32, ' '));
  EXPECT_EQ(screen.at(2, 32).colour, 12);
  EXPECT_EQ(screen.row(), 3);
  EXPECT_EQ(stats.user(1).callsign, "SYSOP");
}

TEST(UserStatistics, CellsShowDotsForZeroAndWidenForLargeValues) {
  struct Case {
    std::string what;
    UserRecord user;
    std::vector<std::string> lines;
  };
  UserRecord idle;
  idle.callsign = "KA2XYZ";
  UserRecord busy;
  busy.callsign = "ABCDEFGHIJ";  // ten characters still leave column 11 free
  busy.port_connects = {1, 0, 10000, 0, 0, 0, 0, 7};
  busy.connect_minutes = 100000;
  busy.msgs_sent_untagged = 1;
  busy.msgs_sent_private = 2;
  busy.msgs_sent_nts = 3;
  busy.msgs_sent_bulletin = 4;
  busy.msgs_forwarded = 0.4f;  // not exactly zero: a field, not a dot
  UserRecord long_call;
  long_call.callsign = "ABCDEFGHIJK";
  long_call.logoffs = 2;
  const std::vector<Case> cases = {
      {"idle",
       idle,
       {"KA2XYZ    "
        "   .   .   .   .   .   .   .   .    .    .    .    .    .    .    ."}},
      {"busy",
       busy,
       {"ABCDEFGHIJ   1   .%10000   .   .   .   .   7%100000    .    .    .    .   10    0"}},
      {"long",
       long_call,
       {"ABCDEFGHIJK", std::string(10, ' ') +
                           "   .   .   .   .   .   .   .   .    .    2    .    .    .    .    ."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TrafficStats stats;
    stats.user(1) = c.user;
    const auto lines =
        test::file_lines([&](TextOutput& out) { write_user_statistics(out, stats); });
    std::vector<std::string> expected = {
        std::string(31, ' ') + "User's Statistics",
        std::string(31, ' ') + "------ ----------",
        "",
        "            /------Port Connection------\\   Con  Log Link Msgs Msgs Msgs Msgs",
        "            0   1   2   3   4   5   6   7  Time  Off Fail Kill Read Sent  Fwd",
        "           --- --- --- --- --- --- --- --- ----  ---  ---  ---  ---  ---  --- ",
    };
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(lines, expected);
  }
}

}  // namespace
}  // namespace traffic
