/*
 * Checks the three third-page writers by rendering each into lines with test::file_lines and
 * comparing the text. The forwards table is the centred title and a blank line, one entry per user
 * with forwarded messages, then three blank lines. The usage tables write a value too wide for its
 * cell with a leading '%' and let it take more columns.
 */
#include "traffic/report/stations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "traffic/report/report_test_lines.h"

namespace traffic {
namespace {

const std::string forwards_title = std::string(19, ' ') + "Number of Messages Forwarded by Station";

// User 2 has read messages but has forwarded none, so no entry appears between the title block and
// the closing blank lines.
TEST(ForwardsByStation, NoForwardsLeavesTitleAndEmptyLines) {
  TrafficStats stats;
  stats.user_count = 2;
  stats.user(2).callsign = "W1ABC";
  stats.user(2).msgs_read = 9;
  const auto lines =
      test::file_lines([&](TextOutput& out) { write_forwards_by_station(out, stats); });
  const std::vector<std::string> expected = {forwards_title, "", "", "", ""};
  EXPECT_EQ(lines, expected);
}

// A seven-character callsign leaves room for the count on its line; with eight, the count moves to
// the next line, 16 spaces in. 12345 is too wide for the count's field and is written with a
// leading '%'.
TEST(ForwardsByStation, LongCallsignsPushTheCountToTheNextLine) {
  struct Case {
    std::string callsign;
    float forwarded;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"ABCDEFG", 5, {std::string(9, ' ') + "ABCDEFG   5"}},
      {"ABCDEFGH", 5, {std::string(9, ' ') + "ABCDEFGH", std::string(16, ' ') + "   5"}},
      {"W1ABC", 12345, {std::string(9, ' ') + "W1ABC  %12345"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.callsign);
    TrafficStats stats;
    // Row 1 lies within the default user count, so user_count needs no setting here.
    stats.user(1).callsign = c.callsign;
    stats.user(1).msgs_forwarded = c.forwarded;
    const auto lines =
        test::file_lines([&](TextOutput& out) { write_forwards_by_station(out, stats); });
    std::vector<std::string> expected = {forwards_title, ""};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    expected.insert(expected.end(), {"", "", ""});
    EXPECT_EQ(lines, expected);
  }
}

TEST(PortChannelUsage, OnlyPortsWithConnectsOnChannelsOneToFourGetLines) {
  TrafficStats stats;
  auto& connects = stats.channels.channel_connects;
  auto& minutes = stats.channels.channel_minutes;
  connects[7][4] = 2;
  minutes[7][4] = 123456;  // wider than its field
  connects[3][0] = 9;      // channel 0 is not shown
  minutes[3][1] = 50;
  connects[8][1] = 4;  // port 8 is not shown
  const auto lines =
      test::file_lines([&](TextOutput& out) { write_port_channel_usage(out, stats); });
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[5], "Port 7 Connects              0         0         0         2");
  EXPECT_EQ(lines[6], "Port 7 Total Time (min)      0         0         0     %123456");
  EXPECT_EQ(lines[7], "");
  EXPECT_EQ(lines[8], "");
}

TEST(SimultaneousChannels, LevelsAboveTwelveAndLevelZeroAreNotShown) {
  TrafficStats stats;
  stats.level_connects[0] = 5;
  stats.level_connects[10] = 3;
  stats.level_minutes[10] = 100000;
  const auto lines =
      test::file_lines([&](TextOutput& out) { write_simultaneous_channels(out, stats); });
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], std::string(21, ' ') + "Total Simultaneous Channel Activity");
  // Level 10's three connects land in the tenth cell; level 0's five connects appear nowhere.
  EXPECT_EQ(lines[4], "Connects:       0    0    0    0    0    0    0    0    0    3    0    0");
  // A value wider than its cell passes the next cell's column: the advance
  // to it ends the line and the rest keep their columns on the next one.
  EXPECT_EQ(lines[5], "    Time:       0    0    0    0    0    0    0    0    0%100000");
  EXPECT_EQ(lines[6], std::string(62, ' ') + "    0    0");
}

}  // namespace
}  // namespace traffic
