// The report heading's lines, on the printer and in the file.
#include "traffic/report/heading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "traffic/report/report_test_lines.h"

namespace traffic {
namespace {

// Fills the 2026 calendar, sets both stamps, and takes the year text from the first two characters
// of the first stamp, so the short stamp "88" still gives "88".
TrafficStats stamped(const std::string& first, const std::string& last) {
  TrafficStats stats;
  fill_calendar(stats, 2026);
  stats.first_stamp = first;
  stats.last_stamp = last;
  stats.year_text = first.substr(0, 2);
  return stats;
}

TEST(Heading, MonthLineTakesItsNameFromTheFirstStamp) {
  // The year text "00" reads as 2000 while "27" reads as 1927, and "A8" keeps its letter as
  // "19A8". Month 13, month 0 and a stamp cut to two characters all leave the name empty, which
  // leaves a double space before the year.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"880515 1200", std::string(27, ' ') + "For the Month of May 1988"},
      {"001231 0000", std::string(24, ' ') + "For the Month of December 2000"},
      {"271231 0000", std::string(24, ' ') + "For the Month of December 1927"},
      {"A81231 0000", std::string(24, ' ') + "For the Month of December 19A8"},
      {"881315 1200", std::string(28, ' ') + "For the Month of  1988"},  // no month 13
      {"880015 1200", std::string(28, ' ') + "For the Month of  1988"},
      {"88", std::string(28, ' ') + "For the Month of  1988"},
  };
  const std::string station = "W1XYZ";
  for (const auto& [first, month_line] : cases) {
    SCOPED_TRACE(first);
    const TrafficStats stats = stamped(first, "880531 2359");
    const auto lines =
        test::file_lines([&](TextOutput& out) { write_heading(out, false, stats, station); });
    // Without the printer copy there are seven lines: empty, title, empty, month, empty, period,
    // empty. The month line is the fourth of them.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[3], month_line);
  }
}

TEST(Heading, PrinterCopyOpensWithAPageBreakAndLongTitlesStartAtColumnOne) {
  // A 60-character call makes an 82-character title, which is expected to start at column one with
  // no leading spaces.
  const std::string station(60, 'X');
  const TrafficStats stats = stamped("880515 1200", "880531 2359");
  const auto lines =
      test::file_lines([&](TextOutput& out) { write_heading(out, true, stats, station); });
  // The printer copy adds the form-feed line and one more empty line in front of the seven lines
  // of the file copy.
  const std::vector<std::string> expected = {
      "\f", "",
      "",   "Log File Analysis for " + std::string(60, 'X'),
      "",   std::string(27, ' ') + "For the Month of May 1988",
      "",   std::string(23, ' ') + "From 880515 1200 to 880531 2359",
      "",
  };
  EXPECT_EQ(lines, expected);
}

}  // namespace
}  // namespace traffic
