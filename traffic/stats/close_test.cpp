/*
 * Checks the DISCONNECTED and LINK FAILURE handlers on a Bench of stats, error list and screen,
 * feeding them lines built by the testing helpers. Shared behaviour runs for both kinds: crediting
 * an open connection, appending an unknown callsign and rejecting an over-long one. The cases also
 * cover the layout of error entries, level bookkeeping, a port or channel without a cell and a
 * full user table.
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
using testing::disconnected;
using testing::entry;
using testing::link_failure;
using testing::reader_colour;
using testing::stamp;

using Handler = void (*)(TrafficStats&, ErrorList&, std::string_view, float);

// Ties a handler to its line builder and to the UserRecord counter it raises, so one loop checks
// both kinds.
struct Kind {
  const char* name;
  Handler handle;
  std::string (*line)(const std::string&, char, char, std::string_view);
  float UserRecord::*counter;
};
const Kind kinds[] = {
    {"DISCONNECTED", on_disconnected, disconnected, &UserRecord::logoffs},
    {"LINK FAILURE", on_link_failure, link_failure, &UserRecord::link_failures},
};

// Both close an open connection the same way; the close's own port and
// channel get the minutes, across midnight here.
TEST(CloseTest, CloseCreditsTheOpenConnection) {
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    Bench b;
    on_connected(b.stats, b.errors, connected(stamp(3, 23, 50), '4', '2', '1', "K0JF"), 2);
    k.handle(b.stats, b.errors, k.line(stamp(4, 0, 10), '1', '3', "K0JF"), 3);

    const UserRecord& u = b.stats.user(2);
    // 23:50 on day 3 to 00:10 on day 4 is 20 minutes.
    EXPECT_EQ(u.connect_minutes, 20.0f);
    EXPECT_EQ(u.*k.counter, 1.0f);
    EXPECT_EQ(u.logoffs + u.link_failures, 1.0f);
    EXPECT_EQ(u.task_id, 0.0f);
    EXPECT_EQ(first_user_with_task(b.stats, 4), 0);
    EXPECT_EQ(first_user_with_task(b.stats, 0), 2);
    EXPECT_EQ(u.connect_day + u.connect_hour + u.connect_minute, 0.0f);
    // The close names channel 1 on port 3, so cell [3][1] gets the minutes.
    EXPECT_EQ(b.stats.channels.channel_minutes[3][1], 20.0f);
    EXPECT_EQ(b.stats.channels.channel_minutes[1][2], 0.0f);
    // The 20 minutes are booked at level 1; the level then drops to 0, and level_connects[0]
    // counts that change.
    EXPECT_EQ(b.stats.level_minutes[1], 20.0f);
    EXPECT_EQ(b.stats.open_channels, 0.0f);
    // Minutes of the month count as day × 1440 + hour × 60 + minute, so 4 × 1440 + 10 = 5770.
    EXPECT_EQ(b.stats.level_since, 5770.0f);
    EXPECT_EQ(b.stats.level_connects[0], 1.0f);
    EXPECT_EQ(b.stats.last_stop_day, 4.0f);
    EXPECT_EQ(b.stats.last_stop_minute, 10.0f);
    EXPECT_EQ(b.printed(), "");
    EXPECT_EQ(b.screen.colour(), colour_close);

    // A second line for the closed user only counts; a LINK FAILURE line
    // also moves last_stop.
    TrafficStats expected = b.stats;
    expected.user(2).*k.counter = 2;
    // The second LINK FAILURE at 01:10 moves last_stop_hour to 1, while day and minute stay the
    // same.
    if (k.counter == &UserRecord::link_failures) expected.last_stop_hour = 1;
    k.handle(b.stats, b.errors, k.line(stamp(4, 1, 10), '1', '3', "K0JF"), 4);
    EXPECT_TRUE(b.stats == expected);
    EXPECT_EQ(b.printed(), "");
  }
}

TEST(CloseTest, CallsignNotInTheTableIsAppendedAndReported) {
  struct Case {
    const Kind& kind;
    const char* rest;
    const char* message;
    const char* callsign;
    int colour;
    bool sets_last_stop;
  };
  const Case cases[] = {
      {kinds[0], "W1AW", "DISC W/O CONN IN LINE", "W1AW", colour_close, false},
      {kinds[0], "KA9VGABCDEFG via KC6NR", "DISC W/O CONN IN LINE", "KA9VGABCDEFG", colour_close,
       false},
      {kinds[1], "W1AW", "LNKFL W/O CONN IN LINE", "W1AW", colour_close, true},
      // No colour is set on the way to this entry: the reader's stays.
      {kinds[1], "KA9VG via KC6NR", "LNKFL W/O CONN IN LINE", "KA9VG", reader_colour, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind.name) + " " + c.rest);
    Bench b;
    const std::string line = c.kind.line(stamp(12, 8, 30), '1', '0', c.rest);
    c.kind.handle(b.stats, b.errors, line, 123);
    EXPECT_EQ(b.printed(), entry(c.message, 123, line));
    EXPECT_EQ(b.screen.colour(), c.colour);
    // Row 1 is the preset row, so the appended user takes row 2.
    ASSERT_EQ(b.stats.user_count, 2.0f);
    const UserRecord& u = b.stats.user(2);
    EXPECT_EQ(u.callsign, c.callsign);
    EXPECT_EQ(u.*c.kind.counter, 1.0f);
    // With no open connection, nothing is credited and the level tables stay empty.
    EXPECT_EQ(u.connect_minutes, 0.0f);
    EXPECT_EQ(b.stats.last_stop_day, c.sets_last_stop ? 12.0f : 0.0f);
    EXPECT_EQ(b.stats.level_connects, (std::array<float, levels>{}));
  }
  // The entry's columns, written out once.
  Bench b;
  const std::string line = disconnected(stamp(12, 8, 30), '1', '0', "W1AW");
  on_disconnected(b.stats, b.errors, line, 123);
  // The entry is the message, the line number, padding up to column 30, then the log line.
  EXPECT_EQ(b.printed(), "DISC W/O CONN IN LINE 123    " + line + "\r\n");
}

// A ten-character callsign is rejected before any lookup. Only open_channels changes: it drops by
// one and never goes below zero.
TEST(CloseTest, OverLongCallsignLowersOpenChannelsAndStops) {
  struct Case {
    const Kind& kind;
    const char* message;
    int colour;
  };
  const Case cases[] = {
      {kinds[0], "DIS: CALLSIGN INVALID", colour_disconnect_callsign},
      {kinds[1], "LNK FAIL: CALLSIGN INVALID", colour_close},
  };
  for (const Case& c : cases) {
    for (const float open : {0.0f, 2.0f}) {
      SCOPED_TRACE(std::string(c.kind.name) + " open " + std::to_string(open));
      Bench b;
      b.stats.open_channels = open;
      TrafficStats expected = b.stats;
      expected.open_channels = open > 0 ? open - 1 : 0;
      const std::string line = c.kind.line(stamp(12, 8, 30), '1', '0', "ABCDEFGHIJ next");
      c.kind.handle(b.stats, b.errors, line, 57);
      EXPECT_EQ(b.printed(), entry(c.message, 57, line));
      EXPECT_TRUE(b.stats == expected);
      EXPECT_EQ(b.screen.colour(), c.colour);
    }
  }
  // Nine characters pass the test.
  Bench b;
  on_link_failure(b.stats, b.errors, link_failure(stamp(1, 1, 1), '1', '0', "ABCDEFGHI"), 5);
  EXPECT_EQ(b.stats.user(2).callsign, "ABCDEFGHI");
}

// The 26-character message reaches column 30 from line 10 on: the log line
// then stands at column 30 of the next line.
TEST(CloseTest, LongMessageMovesTheLogLineDown) {
  Bench b;
  const std::string line = link_failure(stamp(1, 1, 1), '1', '0', "ABCDEFGHIJ");
  on_link_failure(b.stats, b.errors, line, 9);
  on_link_failure(b.stats, b.errors, line, 10);
  EXPECT_EQ(b.printed(), "LNK FAIL: CALLSIGN INVALID 9 " + line + "\r\n" +
                             "LNK FAIL: CALLSIGN INVALID 10 \r\n" + std::string(29, ' ') + line +
                             "\r\n");
}

TEST(CloseTest, LevelBookkeeping) {
  {
    SCOPED_TRACE("two open, one closes five minutes after the last change");
    Bench b;
    on_connected(b.stats, b.errors, connected(stamp(7, 10, 0), '3', '1', '0', "A1"), 2);
    on_connected(b.stats, b.errors, connected(stamp(7, 10, 3), '4', '2', '0', "B2"), 3);
    const float t = b.stats.level_since;
    on_disconnected(b.stats, b.errors, disconnected(stamp(7, 10, 8), '1', '0', "A1"), 4);
    // A1 opens at 10:00, and B2 at 10:03 raises the level to 2. The close at 10:08 books the 5
    // minutes since then at level 2 and credits A1 with 8.
    EXPECT_EQ(b.stats.level_minutes[2], 5.0f);
    EXPECT_EQ(b.stats.open_channels, 1.0f);
    EXPECT_EQ(b.stats.level_since, t + 5);
    EXPECT_EQ(b.stats.level_connects[1], 2.0f);  // once by the connect, once by the close
    EXPECT_EQ(b.stats.user(2).connect_minutes, 8.0f);
  }
  {
    SCOPED_TRACE("a close after an END line books level 0");
    Bench b;
    on_connected(b.stats, b.errors, connected(stamp(7, 10, 0), '3', '1', '0', "A1"), 2);
    on_end(b.stats, "880607 1002 END");
    on_link_failure(b.stats, b.errors, link_failure(stamp(7, 10, 10), '1', '0', "A1"), 4);
    // Ten minutes are booked, counted from the connect at 10:00. They go to level 0 because no
    // channel is open after the END line.
    EXPECT_EQ(b.stats.level_minutes[0], 10.0f);
    EXPECT_EQ(b.stats.open_channels, 0.0f);
    EXPECT_EQ(b.stats.level_connects[0], 1.0f);
  }
  {
    SCOPED_TRACE("a close stamped before its open");
    Bench b;
    on_connected(b.stats, b.errors, connected(stamp(5, 10, 0), '3', '1', '2', "A1"), 2);
    on_disconnected(b.stats, b.errors, disconnected(stamp(5, 9, 0), '1', '2', "A1"), 3);
    // A close an hour before its open gives -60 minutes, and that negative length is added as it
    // is to the user, the channel cell and the level.
    EXPECT_EQ(b.stats.user(2).connect_minutes, -60.0f);
    EXPECT_EQ(b.stats.channels.channel_minutes[2][1], -60.0f);
    EXPECT_EQ(b.stats.level_minutes[1], -60.0f);
  }
  {
    SCOPED_TRACE("a close at level 14 skips only the cells above 12");
    Bench b;
    // Fourteen connects raise the level to 14. The close books time at 14 and counts a connect at
    // 13; neither level has a cell, so the level tables stay unchanged while level_since and the
    // user's minutes still move.
    for (int i = 0; i < 14; ++i) {
      on_connected(b.stats, b.errors,
                   connected(stamp(3, 10, i), '1', '1', '1', testing::numbered("U", i)),
                   static_cast<float>(2 + i));
    }
    const TrafficStats before = b.stats;
    on_disconnected(b.stats, b.errors, disconnected(stamp(3, 12, 0), '1', '1', "U0"), 30);
    EXPECT_EQ(b.stats.open_channels, 13.0f);
    EXPECT_EQ(b.stats.level_minutes, before.level_minutes);
    EXPECT_EQ(b.stats.level_connects, before.level_connects);
    // 3 × 1440 + 12 × 60 = 5040, the close's time.
    EXPECT_EQ(b.stats.level_since, 3 * 1440 + 12 * 60.0f);
    EXPECT_EQ(b.stats.user(2).connect_minutes, 120.0f);
    EXPECT_EQ(b.stats.channels.channel_minutes[1][1], 120.0f);
  }
}

TEST(CloseTest, CloseOnPortOrChannelWithoutACellStillCloses) {
  // Channel 7 and port 9 each name no cell of channel_minutes, so no cell gets the 30 minutes. The
  // user is still credited and the channel count still drops.
  for (const auto& [channel, port] : {std::pair{'7', '1'}, std::pair{'1', '9'}}) {
    SCOPED_TRACE(std::string("channel ") + channel + " port " + port);
    Bench b;
    on_connected(b.stats, b.errors, connected(stamp(5, 10, 0), '3', '1', '2', "A1"), 2);
    on_disconnected(b.stats, b.errors, disconnected(stamp(5, 10, 30), channel, port, "A1"), 3);
    float minutes = 0;
    for (const auto& row : b.stats.channels.channel_minutes) {
      minutes += std::accumulate(row.begin(), row.end(), 0.0f);
    }
    EXPECT_EQ(minutes, 0.0f);
    EXPECT_EQ(b.stats.user(2).connect_minutes, 30.0f);
    EXPECT_EQ(b.stats.open_channels, 0.0f);
  }
}

TEST(CloseTest, FullTableReportsAndChangesNothing) {
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    Bench b;
    bool appended = false;
    // Rows 2 to max_users are filled, so NEWCALL finds no free row.
    for (int i = 2; i <= max_users; ++i)
      find_or_add_user(b.stats, testing::numbered("U", i), appended);
    b.stats.open_channels = 3;
    const TrafficStats before = b.stats;
    const std::string line = k.line(stamp(5, 14, 7), '1', '0', "NEWCALL");
    k.handle(b.stats, b.errors, line, 800);
    // Only the full-table entry is written; open_channels and the last-stop time keep their
    // values.
    EXPECT_EQ(b.printed(), entry("USER TABLE FULL IN LINE", 800, line));
    EXPECT_TRUE(b.stats == before);  // no last_stop either
  }
}

}  // namespace
}  // namespace traffic
