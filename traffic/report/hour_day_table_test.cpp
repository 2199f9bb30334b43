/*
 * Checks the grids line by line through test::file_lines. It covers how many day rows each table
 * month gives, the dots and zero totals of an empty month, and how totals too wide for their field
 * appear. Expected lines are rebuilt with padded and dots, so each case only states its day count
 * and the hour that holds data.
 */
#include "traffic/report/hour_day_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "traffic/report/report_test_lines.h"

namespace traffic {
namespace {

constexpr int framing_lines = 6;  // title, empty, header, totals, two empty

// A whole number right-aligned in `width` columns, as a field shows it.
std::string padded(int value, std::size_t width) {
  const std::string digits = std::to_string(value);
  // A value wider than `width` gets no padding at all, so padded(31, 2) is "31" and padded(100, 3)
  // is "100".
  return std::string(width > digits.size() ? width - digits.size() : 0, ' ') + digits;
}

std::string dots(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "  .";
  return text;
}

TrafficStats month_store(float table_month, int run_year) {
  TrafficStats stats;
  fill_calendar(stats, run_year);
  stats.table_month = table_month;
  // One connect on every day 0-31 at 10:00, so each printed day adds 1.
  for (auto& day : stats.connects_by_day_hour) day[10] = 1;
  return stats;
}

TEST(HourDayTable, DayRowsFollowTheCalendarOfTheTableMonth) {
  struct Case {
    const char* what;
    float month;
    int run_year;
    int rows;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // The month is rounded, so 12.5 gives 12 and 0.5 gives 0. Months out of range, NaN and infinity
  // give no rows. The run year decides February's length. For example, February 1988 gives 29
  // rows, 35 lines in all, and a grand total of 29.
  const std::vector<Case> cases = {
      {"February, run in 1987", 2, 1987, 28},
      {"February, run in 1988", 2, 1988, 29},
      {"February, run in 2000", 2, 2000, 29},
      {"April ignores day 31", 4, 1987, 30},
      {"December", 12, 1987, 31},
      {"12.5 rounds to 12", 12.5f, 1987, 31},
      {"month 0", 0, 1987, 0},
      {"0.5 rounds to 0", 0.5f, 1987, 0},
      {"month 13", 13, 1987, 0},
      {"negative month", -3, 1987, 0},
      {"huge month", 1e30f, 1987, 0},
      {"NaN month", nan, 1987, 0},
      {"infinite month", inf, 1987, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TrafficStats stats = month_store(c.month, c.run_year);
    float grand = -1;
    const auto lines = test::file_lines(
        [&](TextOutput& out) { grand = write_hour_day_table(out, stats, HourDayTable::connects); });
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(framing_lines + c.rows));
    EXPECT_EQ(grand, static_cast<float>(c.rows));
    if (c.rows > 0) {
      // The last day row has the day in two columns, ten dots for hours 0 to 9, "  1" at hour 10,
      // thirteen dots for hours 11 to 23, and a total of 1 in five columns.
      EXPECT_EQ(lines[2 + c.rows], padded(c.rows, 2) + dots(10) + "  1" + dots(13) + "    1");
    }
    const std::string totals = lines[3 + c.rows];
    std::string zeros_before, zeros_after;
    for (int h = 0; h < 10; ++h) zeros_before += "  0";
    for (int h = 11; h < 24; ++h) zeros_after += "  0";
    // The two leading spaces come from tab(3), and hour 10 totals the row count, for example 31
    // for December. With no rows, padded(0, 3) is "  0", the same as every other hour.
    EXPECT_EQ(totals, "  " + zeros_before + padded(c.rows, 3) + zeros_after + padded(c.rows, 5));
  }
}

TEST(HourDayTable, MonthWithoutConnectsShowsDotsAndZeroTotals) {
  TrafficStats stats;
  fill_calendar(stats, 1987);
  stats.table_month = 6;
  float grand = -1;
  const auto lines = test::file_lines(
      [&](TextOutput& out) { grand = write_hour_day_table(out, stats, HourDayTable::connects); });
  EXPECT_EQ(grand, 0.0f);
  // June has 30 days, so the totals row is at index 33 and the two trailing empty lines are at 34
  // and 35.
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(framing_lines + 30));
  EXPECT_EQ(lines[0], std::string(23, ' ') + "Connects for Time of Day and Date");
  EXPECT_EQ(lines[2],
            "Da  0  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 Totl");
  for (int day = 1; day <= 30; ++day) {
    EXPECT_EQ(lines[2 + day], padded(day, 2) + dots(24) + "    0");
  }
  std::string zeros;
  for (int h = 0; h < 24; ++h) zeros += "  0";
  EXPECT_EQ(lines[33], "  " + zeros + "    0");
  EXPECT_EQ(lines[34], "");
  EXPECT_EQ(lines[35], "");
}

TEST(HourDayTable, TotalsThatOverflowTheirFieldWidenTheLine) {
  TrafficStats stats;
  fill_calendar(stats, 1987);
  stats.table_month = 1;
  // Trace: hour 0 totals 600 + 400 = 1000, which overflows "###" and prints "%1000". Day 3's 99999
  // overflows "###" as "%99999", yet its row total fits "#####" exactly. The grand total 100999
  // needs six columns and prints "%100999".
  stats.forwards_by_day_hour[1][0] = 600;
  stats.forwards_by_day_hour[2][0] = 400;
  stats.forwards_by_day_hour[3][1] = 99999;
  float grand = -1;
  const auto lines = test::file_lines(
      [&](TextOutput& out) { grand = write_hour_day_table(out, stats, HourDayTable::forwards); });
  EXPECT_EQ(grand, 100999.0f);
  // Forwards table: empty line, title, empty line, header, 31 days, totals, one empty line.
  ASSERT_EQ(lines.size(), 37u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], std::string(23, ' ') + "Forwards for Time of Day and Date");
  // Day 1 is at index 4, after the empty line, title, empty line and header, so day 3 is at index
  // 6 and the totals row is at index 35.
  EXPECT_EQ(lines[6], " 3  .%99999" + dots(22) + "99999");
  std::string rest;
  for (int h = 2; h < 24; ++h) rest += "  0";
  EXPECT_EQ(lines[35], "  %1000%99999" + rest + "%100999");
  EXPECT_EQ(lines[36], "");
}

}  // namespace
}  // namespace traffic
