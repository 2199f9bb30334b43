/*
 * Checks that start_up clears the screen and fills the calendar for the year the Run was given:
 * February's days follow that year, while other months, month names and the first user stay fixed.
 */
#include "traffic/frame/main_flow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/console.h"
#include "traffic/frame/run.h"

namespace traffic {
namespace {

TEST(MainFlowTest, FebruaryFollowsTheComputersYear) {
  struct Case {
    int year;
    float february;
  };
  // Only the last two digits count, centuries included.
  const Case cases[] = {{1988, 29}, {1987, 28}, {2000, 29}, {1900, 29}, {2026, 28}, {2028, 29}};
  for (const Case& c : cases) {
    auto console = platform::Console::scripted("");
    traffic::Run run(*console, c.year);
    // Old text shows start_up blanks row 1 to 80 spaces.
    console->screen().write("old text");
    start_up(run);
    EXPECT_EQ(run.stats.days_in_month[2], c.february) << c.year;
    EXPECT_EQ(run.stats.days_in_month[1], 31.0f);
    EXPECT_EQ(run.stats.days_in_month[12], 31.0f);
    EXPECT_EQ(run.stats.month_names[5], "May");
    EXPECT_EQ(console->screen().row_text(1), std::string(80, ' '));
    EXPECT_EQ(run.stats.user(1).callsign, "SYSOP");
  }
}

}  // namespace
}  // namespace traffic
