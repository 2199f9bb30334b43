// A year of monthly runs with removal over one generated log: each run
// reports the log's first month and takes it out, and the operator moves
// LOG.BAK away before the next. Nothing may be lost or doubled on the way.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "traffic/frame/binary_run.h"

namespace traffic {
namespace {

namespace fs = std::filesystem;
using testing::contains;
using testing::crlf_lines;
using testing::shell_quoted;
using testing::TestDir;

const char* const month_names[] = {"January",   "February", "March",    "April",
                                   "May",       "June",     "July",     "August",
                                   "September", "October",  "November", "December"};

// Built by appending only: GCC 12 warns falsely on string concatenation in
// optimised builds.
std::string two_digits(int n) {
  std::string s;
  if (n < 10) s += '0';
  s += std::to_string(n);
  return s;
}

// "LOG.8mm" or "TRAFFIC.8mm".
std::string month_file(const char* prefix, int month) {
  std::string name = prefix;
  name += '8';
  name += two_digits(month);
  return name;
}

TEST(YearRunTest, TwelveMonthlyRemovalsKeepEveryLine) {
  if (std::system("python3 --version >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "python3 is needed to write the log";
  TestDir dir;
  // January 1988 to December, and two days of January 1989 that stay in
  // the log at the end.
  std::string cmd = "python3 ";
  cmd += shell_quoted((testing::source_root() / "bench" / "make_log.py").string());
  cmd += " --year 88 --month 1 --months 12 --extra-days 2 --users 60 --per-day 30 --seed 12 >";
  cmd += shell_quoted((dir.path() / "LOG.KV").string());
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const std::string original = dir.read("LOG.KV");
  const std::vector<std::string> original_lines = crlf_lines(original);
  ASSERT_GT(original_lines.size(), 10000u);
  dir.write("TRAFFIC.DAT", "N0CALL\r\nLOG.KV\r\n-1 \r\n 1 \r\n");

  std::vector<std::string> joined;
  for (int month = 1; month <= 12; ++month) {
    SCOPED_TRACE(month);
    const auto o = testing::run_traffic_in(dir.path(), "\n", dir.path());
    ASSERT_EQ(o.status, 0) << o.err;
    ASSERT_TRUE(contains(o.out, "DONE."));
    ASSERT_TRUE(dir.exists("LOG.BAK"));
    fs::remove(dir.path() / "LOG.BAK");

    const std::vector<std::string> archived = crlf_lines(dir.read(month_file("LOG.", month)));
    ASSERT_FALSE(archived.empty());
    for (const auto& line : archived) {
      ASSERT_EQ(line.substr(2, 2), two_digits(month)) << line;
    }
    // The report covers exactly the archived lines.
    const std::string report = dir.read(month_file("TRAFFIC.", month));
    std::string month_line = "For the Month of ";
    month_line += month_names[month - 1];
    month_line += " 1988";
    EXPECT_TRUE(contains(report, month_line));
    // 1988 is a leap year whatever the computer's year.
    if (month == 2) {
      EXPECT_TRUE(contains(report, "\r\n29  "));
    }
    std::string period = "From ";
    period += archived.front().substr(0, 11);
    period += " to ";
    period += archived.back().substr(0, 11);
    EXPECT_TRUE(contains(report, period)) << period;
    joined.insert(joined.end(), archived.begin(), archived.end());
  }

  const std::vector<std::string> rest = crlf_lines(dir.read("LOG.KV"));
  ASSERT_FALSE(rest.empty());
  EXPECT_EQ(rest.front().substr(0, 4), "8901");
  joined.insert(joined.end(), rest.begin(), rest.end());
  ASSERT_EQ(joined.size(), original_lines.size());
  for (std::size_t i = 0; i < joined.size(); ++i) {
    ASSERT_EQ(joined[i], original_lines[i]) << "line " << i + 1;
  }
}

}  // namespace
}  // namespace traffic
