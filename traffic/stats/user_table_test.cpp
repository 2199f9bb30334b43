/*
 * Exercises the user table through TrafficStats: a fresh table holds SYSOP in row 1 with task 2,
 * find_or_add_user appends zeroed rows until max_users and then refuses, and sort_users orders
 * rows by byte value while moving whole records and leaving equal callsigns in place. Lookups must
 * still find every row after a sort, or after a direct swap followed by rebuild_user_index. A
 * seeded random run checks first_user_with_task against a plain walk from row 1 after each append
 * and task change.
 */
#include "traffic/stats/user_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "traffic/stats/handler_test_support.h"

namespace traffic {
namespace {

// Writes rows 1..n and user_count directly, without the index. The tests that use it only sort and
// read rows, and sort_users rebuilds the index at its end.
void fill_users(TrafficStats& stats, const std::vector<std::string>& callsigns) {
  stats.user_count = static_cast<float>(callsigns.size());
  for (std::size_t i = 0; i < callsigns.size(); ++i) {
    UserRecord& user = stats.user(static_cast<int>(i + 1));
    user.callsign = callsigns[i];
    user.msgs_read = static_cast<float>(i + 1);  // follows its callsign through the sort
  }
}

// 'K' is below 'k', so K9ZZ, filled as row 2 with msgs_read 2, ends in row 1 still carrying 2. An
// empty callsign sorts before all others, and a prefix sorts before its extensions.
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
    sort_users(stats);
    for (std::size_t i = 0; i < c.after.size(); ++i) {
      const UserRecord& user = stats.user(static_cast<int>(i + 1));
      EXPECT_EQ(user.callsign, c.after[i]) << "row " << i + 1;
      // Callsigns within a case are distinct, so the first match is the record's starting index,
      // and original + 1 is the msgs_read it must carry.
      const auto original =
          std::find(c.before.begin(), c.before.end(), c.after[i]) - c.before.begin();
      EXPECT_EQ(user.msgs_read, static_cast<float>(original + 1))
          << c.after[i] << " lost its record";
    }
  }
}

// The appends fill rows 2 to 4 as W1ABC, K9ZZ and AB1CD behind the preset SYSOP, so row 2 is W1ABC
// until the sort moves it to row 4.
TEST(SortUsers, LookupsFindUsersInTheirNewRows) {
  TrafficStats stats;
  bool appended = false;
  for (const char* callsign : {"W1ABC", "K9ZZ", "AB1CD"})
    find_or_add_user(stats, callsign, appended);
  set_task_id(stats, 2, 5);  // W1ABC holds task 5
  sort_users(stats);         // AB1CD, K9ZZ, SYSOP, W1ABC
  EXPECT_EQ(find_or_add_user(stats, "W1ABC", appended), 4);
  EXPECT_FALSE(appended);
  EXPECT_EQ(find_or_add_user(stats, "AB1CD", appended), 1);
  EXPECT_EQ(first_user_with_task(stats, 5), 4);
  EXPECT_EQ(first_user_with_task(stats, 2), 3);  // the preset SYSOP task
  EXPECT_EQ(find_or_add_user(stats, "N0NEW", appended), 5);
  EXPECT_TRUE(appended);
}

// Rows start as B1, A2, B3, B4. Only the pair i=1, j=2 compares greater and swaps, giving A2, B1,
// B3, B4; every later pair is equal or already in order.
TEST(SortUsers, EqualCallsignsAreNeverExchanged) {
  TrafficStats stats;
  fill_users(stats, {"B", "A", "B", "B"});
  sort_users(stats);
  const std::vector<std::pair<std::string, float>> expected = {
      {"A", 2}, {"B", 1}, {"B", 3}, {"B", 4}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(stats.user(static_cast<int>(i + 1)).callsign, expected[i].first) << "row " << i + 1;
    EXPECT_EQ(stats.user(static_cast<int>(i + 1)).msgs_read, expected[i].second) << "row " << i + 1;
  }
}

TEST(UserTableTest, StartStateAndLookupSequence) {
  TrafficStats stats;
  EXPECT_EQ(stats.user_count, 1.0f);
  EXPECT_EQ(stats.user(1).callsign, "SYSOP");
  EXPECT_EQ(stats.user(1).task_id, 2.0f);
  EXPECT_EQ(first_user_with_task(stats, 2), 1);
  EXPECT_EQ(first_user_with_task(stats, 0), 0);

  struct Step {
    const char* callsign;
    int row;
    bool appended;
  };
  // An empty callsign and one with a trailing blank are stored as distinct users, exactly as
  // given.
  const Step steps[] = {
      {"SYSOP", 1, false}, {"W1AW", 2, true}, {"W1AW", 2, false},
      {"w1aw", 3, true},  // case makes a different user
      {"", 4, true},       {"", 4, false},    {"SYSOP ", 5, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string("callsign '") + s.callsign + "'");
    // Preset to the opposite of the expected flag, so a call that left it untouched fails.
    bool appended = !s.appended;
    EXPECT_EQ(find_or_add_user(stats, s.callsign, appended), s.row);
    EXPECT_EQ(appended, s.appended);
    EXPECT_EQ(stats.user(s.row).callsign, s.callsign);
  }
  EXPECT_EQ(stats.user_count, 5.0f);
  // Appended rows are zeroed, so they hold task 0 for the command search.
  EXPECT_EQ(first_user_with_task(stats, 0), 2);
}

TEST(UserTableTest, FullTableKeepsItsRowsAndRefusesNewCallsigns) {
  TrafficStats stats;
  bool appended = false;
  for (int i = 2; i <= max_users; ++i) {
    ASSERT_EQ(find_or_add_user(stats, testing::numbered("U", i), appended), i);
  }
  EXPECT_EQ(stats.user_count, 300.0f);
  // A full copy, so the refused call is shown to change nothing that operator== compares.
  const TrafficStats before = stats;

  appended = true;
  EXPECT_EQ(find_or_add_user(stats, "NEWCALL", appended), 0);
  EXPECT_FALSE(appended);
  EXPECT_TRUE(stats == before);

  EXPECT_EQ(find_or_add_user(stats, "U150", appended), 150);
  EXPECT_EQ(find_or_add_user(stats, "U300", appended), 300);
  EXPECT_FALSE(appended);
}

// The index must give what a walk from row 1 gives, for every value a
// task_id can hold, through any mix of appends and task changes.
TEST(UserTableTest, TaskSearchAgreesWithAWalkFromRowOne) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // walk compares with ==, so NaN matches no row and -0.0f matches the same rows as 0; the index
  // must answer the same way.
  const float values[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 2.5f, 12, -1, -0.0f, nan, 1e9f};
  const auto walk = [](const TrafficStats& s, float task) {
    for (int row = 1; row <= static_cast<int>(s.user_count); ++row) {
      if (s.user(row).task_id == task) return row;
    }
    return 0;
  };

  TrafficStats stats;
  std::uint32_t seed = 12345;
  // A fixed-seed linear congruential generator makes the run repeatable; the shift drops its low
  // bits, whose periods are short.
  const auto next = [&seed](std::uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  bool appended = false;
  for (int step = 0; step < 3000; ++step) {
    const int rows = static_cast<int>(stats.user_count);
    // About one step in four appends while rows remain; the rest change a random row's task. rows
    // is at least 1 because SYSOP is preset, so next(rows) never divides by zero.
    if (rows < max_users && next(4) == 0) {
      find_or_add_user(stats, testing::numbered("C", rows + 1), appended);
    } else {
      set_task_id(stats, 1 + static_cast<int>(next(static_cast<std::uint32_t>(rows))),
                  values[next(std::size(values))]);
    }
    for (const float v : values) {
      ASSERT_EQ(first_user_with_task(stats, v), walk(stats, v)) << "step " << step << " task " << v;
    }
  }
}

// The appends put N0B, K0A and W0C in rows 2 to 4. The swap then moves K0A to row 1 and SYSOP,
// with task 2, to row 3.
TEST(UserTableTest, RebuildFollowsRowsMovedDirectly) {
  TrafficStats stats;
  bool appended = false;
  for (const char* call : {"N0B", "K0A", "W0C"}) find_or_add_user(stats, call, appended);
  set_task_id(stats, 3, 4);  // K0A
  // A reorder as the report's sort does it.
  std::swap(stats.user(1), stats.user(3));
  rebuild_user_index(stats);

  EXPECT_EQ(find_or_add_user(stats, "K0A", appended), 1);
  EXPECT_EQ(find_or_add_user(stats, "SYSOP", appended), 3);
  EXPECT_FALSE(appended);
  EXPECT_EQ(first_user_with_task(stats, 4), 1);
  EXPECT_EQ(first_user_with_task(stats, 2), 3);
  EXPECT_EQ(find_or_add_user(stats, "AA1X", appended), 5);
  EXPECT_TRUE(appended);
}

}  // namespace
}  // namespace traffic
