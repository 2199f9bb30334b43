/*
 * Tests on_task_line, reached through task_line with the colon position that colon_of finds, and
 * the handlers around it. They check that each code after the colon moves exactly one UserRecord
 * counter, that undecoded codes and tasks no row holds write their error lines, and that the
 * screen colour ends as the task search leaves it. Each case builds its own Bench. counted() and
 * forwards() sum every counter and every forwards cell, so a check of 1 there and 1 at one place
 * proves nothing else moved. Later tests check count_forward's day and hour cell, and that
 * on_connect_request leaves TrafficStats equal to its copy.
 */
#include <gtest/gtest.h>

#include <string>

#include "traffic/stats/handler_test_support.h"
#include "traffic/stats/handlers.h"

namespace traffic {
namespace {

using testing::Bench;
using testing::colon_of;
using testing::command;
using testing::connected;
using testing::disconnected;
using testing::reader_colour;
using testing::stamp;

using Counter = float UserRecord::*;
// All seven counters with no null entry. Only their sum is taken, so the order of the entries does
// not matter.
constexpr Counter counters[] = {
    &UserRecord::msgs_read,         &UserRecord::msgs_killed,   &UserRecord::msgs_sent_untagged,
    &UserRecord::msgs_sent_private, &UserRecord::msgs_sent_nts, &UserRecord::msgs_sent_bulletin,
    &UserRecord::msgs_forwarded,
};

// A sum of 1 together with 1 at the expected counter shows that no other counter of the user
// changed.
float counted(const UserRecord& u) {
  float sum = 0;
  for (const Counter c : counters) sum += u.*c;
  return sum;
}

// Totals the forwards table over every day and hour, so a forward can be shown to land in one cell
// only.
float forwards(const TrafficStats& s) {
  float sum = 0;
  for (const auto& day : s.forwards_by_day_hour) {
    for (const float cell : day) sum += cell;
  }
  return sum;
}

// Passes colon_of(line) as the colon position, the way the log reader does.
void task_line(Bench& b, const std::string& line, float line_number) {
  on_task_line(b.stats, b.errors, line, line_number, colon_of(line));
}

// Walks every entry of the code tables. For "Sp", 'S' gives untagged|upper and 'p' gives
// sent_private|lower; they share no case bit, so the one-character kind untagged is kept. For "SP"
// both carry upper, so sent_private is chosen. Letters after a code are ignored, and ':' counts as
// killed.
TEST(CommandsTest, EveryCodeOfTheTable) {
  struct Case {
    const char* after_colon;
    Counter counter;  // nullptr: no code matches
  };
  // A leading space, an empty code, or letters found only in the second-letter table ("P") or in
  // neither table ("L", "X") all decode to none.
  const Case cases[] = {
      {"SP 7672", &UserRecord::msgs_sent_private},
      {"sp", &UserRecord::msgs_sent_private},
      {"SPX", &UserRecord::msgs_sent_private},
      {"SB 2668", &UserRecord::msgs_sent_bulletin},
      {"sb", &UserRecord::msgs_sent_bulletin},
      {"ST 6422", &UserRecord::msgs_sent_nts},
      {"st", &UserRecord::msgs_sent_nts},
      {"Sp", &UserRecord::msgs_sent_untagged},
      {"sP", &UserRecord::msgs_sent_untagged},
      {"St", &UserRecord::msgs_sent_untagged},
      {"sB", &UserRecord::msgs_sent_untagged},
      {"S 5824", &UserRecord::msgs_sent_untagged},
      {"S", &UserRecord::msgs_sent_untagged},
      {"s", &UserRecord::msgs_sent_untagged},
      {"R 5659", &UserRecord::msgs_read},
      {"r", &UserRecord::msgs_read},
      {"Rx", &UserRecord::msgs_read},
      {"K 6892", &UserRecord::msgs_killed},
      {"k", &UserRecord::msgs_killed},
      {":", &UserRecord::msgs_killed},
      {"::x", &UserRecord::msgs_killed},
      {"F 2086", &UserRecord::msgs_forwarded},
      {"f", &UserRecord::msgs_forwarded},
      {"Fx", &UserRecord::msgs_forwarded},
      {"X 1", nullptr},
      {" R", nullptr},
      {"", nullptr},
      {"P", nullptr},
      {"L", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("code '") + c.after_colon + "'");
    Bench b;
    // Column 12 holds '2', the task row 1 of a fresh Bench holds, so the fast path of on_task_line
    // counts the line.
    const std::string line = command(stamp(9, 14, 5), '2', c.after_colon);  // SYSOP's task
    task_line(b, line, 7);
    const UserRecord& sysop = b.stats.user(1);
    if (c.counter != nullptr) {
      EXPECT_EQ(sysop.*c.counter, 1.0f);
      EXPECT_EQ(counted(sysop), 1.0f);
      EXPECT_EQ(b.printed(), "");
      // Only F also calls count_forward, which adds one to the cell of the stamp's day and hour,
      // here [9][14].
      const bool forward = c.counter == &UserRecord::msgs_forwarded;
      EXPECT_EQ(b.stats.forwards_by_day_hour[9][14], forward ? 1.0f : 0.0f);
      EXPECT_EQ(forwards(b.stats), forward ? 1.0f : 0.0f);
    } else {
      EXPECT_EQ(counted(sysop), 0.0f);
      // The message shows just the one character at the code column. For the empty code, substr
      // gives "", so the line ends right after "=".
      EXPECT_EQ(b.printed(), "FUNCTION ERROR IN LINE 7 WAS UNABLE TO DECODE=" +
                                 std::string(c.after_colon).substr(0, 1) + "\r\n");
    }
    EXPECT_EQ(b.screen.colour(), reader_colour);  // row 1 matched at once
  }
}

// Rows 2 and 3 take tasks 2 and 4. Task 2 still counts for row 1, because the search stops at the
// first row that matches.
TEST(CommandsTest, TaskSearchTakesTheFirstMatchingRow) {
  Bench b;
  on_connected(b.stats, b.errors, connected(stamp(9, 10, 0), '2', '1', '0', "A1"), 2);  // row 2
  on_connected(b.stats, b.errors, connected(stamp(9, 10, 1), '4', '1', '0', "B2"), 3);  // row 3

  // Task 2 stays with SYSOP while row 1 holds it.
  b.screen.set_colour(reader_colour);
  task_line(b, command(stamp(9, 10, 2), '2', "R"), 4);
  EXPECT_EQ(b.stats.user(1).msgs_read, 1.0f);
  EXPECT_EQ(b.stats.user(2).msgs_read, 0.0f);
  EXPECT_EQ(b.screen.colour(), reader_colour);

  // The colour is reset before each line, so only that line can change it.
  b.screen.set_colour(reader_colour);
  task_line(b, command(stamp(9, 10, 3), '4', "K"), 5);
  EXPECT_EQ(b.stats.user(3).msgs_killed, 1.0f);
  EXPECT_EQ(b.screen.colour(), colour_task_search);  // rows 1 and 2 did not match

  // Once B2 has logged off its task finds nobody.
  on_disconnected(b.stats, b.errors, disconnected(stamp(9, 10, 4), '1', '0', "B2"), 6);
  b.screen.set_colour(reader_colour);
  const std::string gone = command(stamp(9, 10, 5), '4', "F");
  // A copy of all the stats, so that the not-found path can be shown to change nothing, the F code
  // included.
  const TrafficStats before = b.stats;
  task_line(b, gone, 123);
  // The not-found form: TASKID, the task, NOT FOUND, the line number, a move to column 30, then
  // the whole log line.
  EXPECT_EQ(b.printed(), "TASKID 4 NOT FOUND 123       " + gone + "\r\n");
  EXPECT_EQ(b.screen.colour(), colour_task_search);
  EXPECT_TRUE(b.stats == before);  // neither msgs_forwarded nor the forwards table

  // B2's row now holds task 0: a line without a digit in column 12 is its.
  b.sink.clear();
  // ' ' and 'x' are not digits, so on_any_task_line reads the task with column_number, giving 0,
  // and first_user_with_task finds row 3.
  task_line(b, command(stamp(9, 10, 6), ' ', "SB"), 8);
  task_line(b, command(stamp(9, 10, 6), 'x', "sp"), 9);
  EXPECT_EQ(b.stats.user(3).msgs_sent_bulletin, 1.0f);
  EXPECT_EQ(b.stats.user(3).msgs_sent_private, 1.0f);
  EXPECT_EQ(b.printed(), "");

  // An undecoded code after a search past row 1 is written in its colour.
  b.screen.set_colour(reader_colour);
  // '?' has no kind, so the line is written as undecoded. The search for task 4 passed row 1, so
  // the search colour is set first.
  task_line(b, command(stamp(9, 10, 7), '4', "?"), 10);
  EXPECT_EQ(b.screen.colour(), colour_task_search);
}

// Here no row holds task 0. The line is reported as TASKID 0, the search colour is set because the
// search ran past row 1, and no counter moves.
TEST(CommandsTest, TaskZeroWithNoIdleRowIsNotFound) {
  Bench b;
  const std::string line = command(stamp(9, 10, 6), 'x', "R");
  task_line(b, line, 12);
  EXPECT_EQ(b.printed(), "TASKID 0 NOT FOUND 12        " + line + "\r\n");
  EXPECT_EQ(b.screen.colour(), colour_task_search);
  EXPECT_EQ(counted(b.stats.user(1)), 0.0f);
}

// Days 0 to 31 and hours 0 to 23 have cells. Day 32, hour 24 and day -1 add nothing, and the
// connects table stays empty, showing that only the forwards table is written.
TEST(CommandsTest, ForwardsByDayAndHour) {
  struct Case {
    std::string stamp_text;
    int day, hour;  // -1: no cell
  };
  const Case cases[] = {
      {stamp(9, 14, 5), 9, 14},   {stamp(0, 0, 0), 0, 0},    {stamp(31, 23, 59), 31, 23},
      {stamp(32, 14, 5), -1, -1}, {stamp(9, 24, 5), -1, -1}, {"8806-1 1405", -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stamp_text);
    TrafficStats stats;
    count_forward(stats, command(c.stamp_text, '2', "F"));
    if (c.day >= 0) {
      EXPECT_EQ(stats.forwards_by_day_hour[static_cast<std::size_t>(c.day)]
                                          [static_cast<std::size_t>(c.hour)],
                1.0f);
      EXPECT_EQ(forwards(stats), 1.0f);
    } else {
      EXPECT_EQ(forwards(stats), 0.0f);
    }
    EXPECT_EQ(stats.connects_by_day_hour, DayHourTable{});
  }
}

// A connect request counts nothing: the whole TrafficStats compares equal to its earlier copy.
TEST(CommandsTest, ConnectRequestChangesNothing) {
  TrafficStats stats;
  const TrafficStats before = stats;
  on_connect_request(stats, "880601 01469  3CONNECT REQUEST to WA6DV :F");
  EXPECT_TRUE(stats == before);
}

}  // namespace
}  // namespace traffic
