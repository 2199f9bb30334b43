// The heading's year and February's length from the log's two year characters.
#include "traffic/stats/log_year.h"

#include <gtest/gtest.h>

namespace traffic {
namespace {

TEST(LogYear, HeadingYearIsTheLatestNotAfterTheComputersYear) {
  struct Case {
    std::string_view text;
    int computer_year;
    std::string_view year;
  };
  // Text that is not two digits is only prefixed with "19", whatever its length, so the empty text
  // gives "19".
  const Case cases[] = {
      {"88", 2026, "1988"}, {"26", 2026, "2026"}, {"27", 2026, "1927"}, {"00", 2026, "2000"},
      {"99", 2000, "1999"}, {"00", 2000, "2000"}, {"05", 1999, "1905"}, {"88", 1988, "1988"},
      {"A9", 2026, "19A9"}, {"8 ", 2026, "198 "}, {"9", 2026, "199"},   {"", 2026, "19"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(heading_year(c.text, c.computer_year), c.year)
        << '"' << c.text << "\" in " << c.computer_year;
  }
}

TEST(LogYear, FebruaryFollowsTheLogsDigitsElseTheComputersYear) {
  struct Case {
    std::string_view text;
    int computer_year;
    int days;
  };
  // "00" in 2027 gives 29 from the log's digits. "X8" and "9 " are not digits, so the computer's
  // year decides: 2024 and 1900 give 29, 2026 gives 28.
  const Case cases[] = {
      {"88", 2026, 29}, {"00", 2027, 29}, {"89", 2024, 28}, {"26", 2028, 28},
      {"X8", 2024, 29}, {"X8", 2026, 28}, {"", 2028, 29},   {"9 ", 1900, 29},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(february_days(c.text, c.computer_year), c.days)
        << '"' << c.text << "\" in " << c.computer_year;
  }
}

}  // namespace
}  // namespace traffic
