/*
 * Checks the user page's heading and one user line per case. The cases cover dots for zero counts
 * and '%'-marked fields for values too wide. They also cover a callsign so long that its cells
 * start on the next line.
 */
#include "traffic/report/user_statistics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "traffic/report/report_test_lines.h"

namespace traffic {
namespace {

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
  // 10000 overflows the four-wide port cell and 100000 the five-wide time cell, and each pushes
  // the cells after it right. Sent shows 1 + 2 + 3 + 4 = 10, and the 0.4 forwarded prints as 0. An
  // eleven-character callsign passes column 11, so its cells go on the next line after 10 spaces.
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
    // Replacing row 1 keeps the default user count of one, so only this row is printed.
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
