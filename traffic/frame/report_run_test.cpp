// A month's report through the real binary, against a report worked out by
// hand from the log in testdata/july.log:
//   W1AW  port 0: 20 min on day 1, then 23:55 on day 2 to a link failure at
//         00:30 on day 3 (35 min, across midnight); a forward, a private
//         send, a kill.
//   K0JF  port 1, channel 2: 23:50 to 00:10 across midnight (20 min) and
//         30 min on day 31; a read and a forward. Levels 1 and 2 overlap
//         for 15 minutes with W1AW.
//   N2XYZ port 1, channel 1: 100 min on day 10; a bulletin, an untagged
//         send, two forwards.
//   SYSOP one NTS send under task 2. Off line from END 12:00 to BEGIN 12:45.
//   Line 12 names a task nobody holds, line 24 is corrupted; the August
//   BEGIN on line 27 ends the month.
// Connect time 205 minutes over 5 connects and 4 users: 41.0 and 51.3
// (51.25 rounds half up).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "traffic/frame/binary_run.h"

namespace traffic {
namespace {

using testing::contains;
using testing::crlf_lines;
using testing::crlf_text;
using testing::frame_testdata;
using testing::TestDir;

const char* const printer_on = "N0CALL\r\nLOG.KV\r\n 0 \r\n 0 \r\n";
const char* const printer_off = "N0CALL\r\nLOG.KV\r\n 0 \r\n 1 \r\n";

std::string padded(std::string text, std::size_t width) {
  text.resize(std::max(text.size(), width), ' ');
  return text;
}

// The log-error list of july.log, as the printer gets it.
std::vector<std::string> july_error_list() {
  return {
      std::string(31, ' ') + "LOG FILE ERRORS",
      std::string(31, ' ') + "---------------",
      "",
      padded("TASKID 5 NOT FOUND 12 ", 29) + "880703 00155   N2XYZ    :R",
      padded("DATA CORRUPTED IN LINE 24 ", 29) + "880720 0930 garbage",
  };
}

// The printer copy: the error list, a form-feed line and an empty line,
// then the file copy with its forwards-by-station rows in the order the
// stations first appeared (W1AW, K0JF, N2XYZ) instead of callsign order.
std::string printer_copy_of(const std::string& file_copy) {
  std::vector<std::string> report = crlf_lines(file_copy);
  const auto title = std::find_if(report.begin(), report.end(), [](const std::string& l) {
    return contains(l, "Number of Messages Forwarded by Station");
  });
  if (report.end() - title < 5) throw std::runtime_error("no forwards list in the expected file");
  const auto rows = title + 2;
  if (!contains(rows[0], "K0JF") || !contains(rows[1], "N2XYZ") || !contains(rows[2], "W1AW")) {
    throw std::runtime_error("forwards list of the expected file not as planned");
  }
  std::rotate(rows, rows + 2, rows + 3);
  std::vector<std::string> printed = july_error_list();
  printed.push_back("\f");
  printed.push_back("");
  printed.insert(printed.end(), report.begin(), report.end());
  return crlf_text(printed);
}

TEST(ReportRunTest, HandWorkedMonthOnPrinterAndInFile) {
  const std::string log = frame_testdata("july.log");
  const std::string expected_file = frame_testdata("july_report.txt");
  TestDir dir;
  dir.write("TRAFFIC.DAT", printer_on);
  dir.write("LOG.KV", log);
  const auto o = testing::run_traffic_in(dir.path(), "\n", dir.path());
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(dir.read("TRAFFIC.807"), expected_file);
  EXPECT_EQ(dir.read("LPT1"), printer_copy_of(expected_file));
  EXPECT_EQ(dir.read("LOG.KV"), log);  // no removal asked for
  EXPECT_TRUE(contains(o.out, "RESULTS NOW BEING SENT TO PRINTER"));
  EXPECT_TRUE(contains(o.out, "RESULTS NOW BEING WRITTEN TO FILE 'TRAFFIC.807'"));
  EXPECT_TRUE(contains(o.out, "DONE."));
}

TEST(ReportRunTest, SuppressedPrinterWritesTheSameFileAndListsErrorsOnScreen) {
  const std::string expected_file = frame_testdata("july_report.txt");
  TestDir dir;
  dir.write("TRAFFIC.DAT", printer_off);
  dir.write("LOG.KV", frame_testdata("july.log"));
  dir.write("TRAFFIC.807", "an old report of the same name\r\n");
  const auto o = testing::run_traffic_in(dir.path(), "\n", dir.path());
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(dir.read("TRAFFIC.807"), expected_file);
  EXPECT_FALSE(dir.exists("LPT1"));
  const std::vector<std::string> rows = testing::transcript_rows(o.out);
  const std::vector<std::string> list = july_error_list();
  const auto first = std::search(rows.begin(), rows.end(), list.begin(), list.end());
  EXPECT_NE(first, rows.end()) << o.out;
  const auto sorting = o.out.find("SORTING USER DATA");
  const auto writing = o.out.find("RESULTS NOW BEING WRITTEN TO FILE 'TRAFFIC.807'");
  ASSERT_NE(sorting, std::string::npos);
  ASSERT_NE(writing, std::string::npos);
  EXPECT_LT(sorting, writing);
  EXPECT_FALSE(contains(o.out, "RESULTS NOW BEING SENT TO PRINTER"));
}

}  // namespace
}  // namespace traffic
