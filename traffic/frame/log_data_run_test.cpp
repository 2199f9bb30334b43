// Runs over logs as they come off a real disk: control bytes in the data,
// the log's own year, broken lines at a month's end, and Unix line ends.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "traffic/frame/binary_run.h"

namespace traffic {
namespace {

using testing::contains;
using testing::crlf_lines;
using testing::run_traffic;
using testing::TestDir;

const char* const settings_printer = "N0CALL\r\nLOG.KV\r\n 0 \r\n 0 \r\n";
const char* const settings_removal = "N0CALL\r\nLOG.KV\r\n-1 \r\n 1 \r\n";

std::string crlf(const std::vector<std::string>& lines) { return testing::crlf_text(lines); }

std::string lf(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  return text;
}

// Bytes a terminal or a printer would act on; the layout's own line ends and
// form feeds are left out.
std::string control_bytes_in(const std::string& text) {
  std::string found;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if ((u < 32 && c != '\r' && c != '\n' && c != '\f') || u == 127) found += c;
  }
  return found;
}

TEST(LogDataRunTest, ControlBytesFromDataPrintAsFullStops) {
  TestDir dir;
  dir.write("TRAFFIC.DAT", "W1\x1b]0;x\x07Y\r\nLOG.KV\r\n 0 \r\n 0 \r\n");
  const std::string broken =
      "880601 0125 \x1b[2J\x7f" + std::string(60, '\b') + std::string(100, 'x') + "\xe9";
  dir.write("LOG.KV",
            crlf({"880601 01243  3CONNECTED on 0 W1\x1b[2JX",
                  "880601 01263  3DISCONNECTED on 0 W1\x1b[2JX", broken, "880701 0000 BEGIN"}));
  const auto o = run_traffic(dir, "\n");
  ASSERT_EQ(o.status, 0) << o.err;
  const std::string printed = dir.read("LPT1");
  const std::string file = dir.read("TRAFFIC.806");
  for (const std::string* out : {&printed, &file}) {
    EXPECT_EQ(control_bytes_in(*out), "");
    EXPECT_TRUE(contains(*out, "Log File Analysis for W1.]0;x.Y"));
    EXPECT_TRUE(contains(*out, "W1.[2JX"));
  }
  // The log-error entry on the printer: each byte of the line one column,
  // so the printer's own line end comes at 130; high bytes are kept.
  EXPECT_TRUE(contains(printed, "880601 0125 .[2J." + std::string(60, '.') + "xxx"));
  EXPECT_TRUE(contains(printed, "xxx\xe9\r\n"));
  for (const std::string& line : crlf_lines(printed)) EXPECT_LE(line.size(), 130u) << line;
}

int current_year() {
  const auto now = std::chrono::system_clock::now();
  return static_cast<int>(
      std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(now)).year());
}

std::string two_digit(int year) {
  const int n = ((year % 100) + 100) % 100;
  return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10);
}

TEST(LogDataRunTest, HeadingYearIsTheLatestNotAfterThisYear) {
  const int now = current_year();
  struct Case {
    std::string year_text;
    std::string heading;
  };
  const Case cases[] = {
      {two_digit(now), std::to_string(now)},
      {two_digit(now - 1), std::to_string(now - 1)},
      {two_digit(now + 1), std::to_string(now - 99)},
      {"A8", "19A8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year_text);
    TestDir dir;
    dir.write("TRAFFIC.DAT", settings_printer);
    dir.write("LOG.KV", crlf({c.year_text + "0601 0000 BEGIN", c.year_text + "0701 0000 END"}));
    const auto o = run_traffic(dir, "\n");
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(contains(dir.read("LPT1"), "For the Month of June " + c.heading + "\r\n"));
  }
}

TEST(LogDataRunTest, FebruaryHasTheDaysOfTheLogsYear) {
  const struct {
    const char* year;
    bool leap;
  } cases[] = {{"88", true}, {"00", true}, {"89", false}, {"90", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.year);
    const std::string y = c.year;
    TestDir dir;
    dir.write("TRAFFIC.DAT", settings_printer);
    dir.write("LOG.KV", crlf({y + "0201 01243  3CONNECTED on 0 K0JF",
                              y + "0201 01263  3DISCONNECTED on 0 K0JF", y + "0301 0000 BEGIN"}));
    const auto o = run_traffic(dir, "\n");
    ASSERT_EQ(o.status, 0) << o.err;
    const std::string printed = dir.read("LPT1");
    EXPECT_EQ(contains(printed, "\r\n29  .  ."), c.leap);
    EXPECT_TRUE(contains(printed, "\r\n28  .  ."));
  }
}

// A line that is not dated never ends the month: it is a log error, and the
// lines after it are read and archived with the month.
TEST(LogDataRunTest, OnlyADatedLineEndsTheMonth) {
  struct Case {
    const char* name;
    std::vector<std::string> month;  // the broken line third
    std::string archive;
    std::vector<std::string> next;
  };
  const Case cases[] = {
      {"letters in a June log",
       {"880601 01243  3CONNECTED on 0 K0JF", "880601 01263  3DISCONNECTED on 0 K0JF",
        "ab07 stray text", "880602 01243  3CONNECTED on 0 W1AW",
        "880602 01263  3DISCONNECTED on 0 W1AW"},
       "LOG.806",
       {"880701 0000 BEGIN", "880702 0000 END"}},
      {"cut short in a December log",
       {"881201 01243  3CONNECTED on 0 K0JF", "881201 01263  3DISCONNECTED on 0 K0JF", "991",
        "881202 01243  3CONNECTED on 0 W1AW", "881202 01263  3DISCONNECTED on 0 W1AW"},
       "LOG.812",
       {"890101 0000 BEGIN"}},
      {"a blank in the date",
       {"880601 01243  3CONNECTED on 0 K0JF", "880601 01263  3DISCONNECTED on 0 K0JF",
        "88071 0000 BEGIN", "880602 01243  3CONNECTED on 0 W1AW",
        "880602 01263  3DISCONNECTED on 0 W1AW"},
       "LOG.806",
       {"880701 0000 BEGIN"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestDir dir;
    dir.write("TRAFFIC.DAT", settings_removal);
    std::vector<std::string> all = c.month;
    all.insert(all.end(), c.next.begin(), c.next.end());
    dir.write("LOG.KV", crlf(all));
    const auto o = run_traffic(dir, "\n");
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(contains(o.out, "DATA CORRUPTED IN LINE 3"));
    EXPECT_TRUE(contains(o.out, c.month[2]));
    EXPECT_TRUE(contains(dir.read("TRAFFIC." + c.archive.substr(4)), "W1AW"));
    EXPECT_EQ(dir.read(c.archive), crlf(c.month));
    EXPECT_EQ(dir.read("LOG.KV"), crlf(c.next));
  }
}

// A log through a Unix tool gives the same report as the one the BBS wrote,
// and its month is moved out with the line ends it had.
TEST(LogDataRunTest, LogWithUnixLineEndsReadsLineByLine) {
  const std::vector<std::string> june = {
      "880601 01243  3CONNECTED on 0 K0JF", "880601 01263   K0JF     :R 5659",
      "880601 01263  3DISCONNECTED on 0 K0JF", "880602 01243  3CONNECTED on 0 W1AW",
      "880602 01263  3DISCONNECTED on 0 W1AW"};
  const std::vector<std::string> july = {"880701 0000 BEGIN", "880702 0000 END"};
  std::vector<std::string> all = june;
  all.insert(all.end(), july.begin(), july.end());

  TestDir bbs;
  bbs.write("TRAFFIC.DAT", settings_removal);
  bbs.write("LOG.KV", crlf(all));
  ASSERT_EQ(run_traffic(bbs, "\n").status, 0);

  TestDir unix_tool;
  unix_tool.write("TRAFFIC.DAT", "N0CALL\nLOG.KV\n-1 \n 1 \n");
  unix_tool.write("LOG.KV", lf(all));
  const auto o = run_traffic(unix_tool, "\n");
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_TRUE(contains(o.out, "BBS Station call:  N0CALL"));
  EXPECT_EQ(unix_tool.read("TRAFFIC.806"), bbs.read("TRAFFIC.806"));
  EXPECT_EQ(unix_tool.read("LOG.806"), lf(june));
  EXPECT_EQ(unix_tool.read("LOG.KV"), lf(july));
  EXPECT_EQ(unix_tool.read("LOG.BAK"), lf(all));
}

// A CR LF log keeps a lone LF inside its line, as before.
TEST(LogDataRunTest, LoneLineFeedStaysInACrLfLog) {
  TestDir dir;
  dir.write("TRAFFIC.DAT", settings_removal);
  const std::string log = "880601 0000 BEGIN\r\n880601 0001 END\n880701 0000 BEGIN\r\n";
  dir.write("LOG.KV", log);
  const auto o = run_traffic(dir, "\n");
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(dir.read("LOG.806"), "880601 0000 BEGIN\r\n880601 0001 END\n880701 0000 BEGIN\r\n");
  EXPECT_EQ(dir.read("LOG.KV"), "");
}

}  // namespace
}  // namespace traffic
