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

}  // namespace
}  // namespace traffic
