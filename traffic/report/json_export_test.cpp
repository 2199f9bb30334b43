/*
 * Feeds the hand-worked February store, with quotes, backslashes and control bytes planted in a
 * callsign, the station call and two error entries, through write_month_json into a StringSink. It
 * then checks the bytes for raw control characters, parses them with nlohmann-json and compares
 * each text with utf8_of_pc of its source bytes.
 */
#include "traffic/report/json_export.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/byte_sink.h"
#include "platform/testing/program_run.h"
#include "traffic/report/export_text.h"
#include "traffic/report/report_test_store.h"

namespace traffic {
namespace {

// Returns all 256 byte values in ascending order, NUL included, so one error line exercises every
// byte.
std::string every_byte() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

// Texts from the log with every byte value, quotes and backslashes: the
// file is valid JSON, holds no control character raw or escaped, and each
// text reads back as its screen glyphs.
TEST(JsonExport, EveryByteOfTheLogReadsBackAsItsScreenGlyphs) {
  TrafficStats stats = test::february_store();
  stats.user(2).callsign = "\"\\<\x01\x8e";
  const std::string station = "N0\"C\\\x1b";
  platform::testing::TempFolder folder;
  ErrorSideFile errors(folder.path());
  errors.record(3, "FUNCTION ERROR: UNABLE TO DECODE=\"", every_byte());
  errors.record(4.5f, "TIMING ERROR IN LINE", "\\n \"}]\n");

  platform::StringSink out;
  write_month_json(out, stats, station, errors);
  const std::string& text = out.data();
  for (const char c : text) {
    // Only newline is allowed, because field and the error loop write "\n" between members.
    EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 && c != '\n') << +c;
  }
  EXPECT_EQ(text.find("\\u00"), std::string::npos);

  const auto data = nlohmann::json::parse(text);
  EXPECT_EQ(data["format"], "bbs-traffic-month/1");
  EXPECT_EQ(data["station"], "N0\"C\\\u2190");
  // Index 1 is user row 2, since the users array starts at row 1.
  EXPECT_EQ(data["users"][1]["callsign"], "\"\\<\u263A\u00C4");
  ASSERT_EQ(data["error_count"], 2);
  ASSERT_EQ(data["errors"].size(), 2u);
  EXPECT_EQ(data["errors"][0]["line"], 3);
  EXPECT_EQ(data["errors"][0]["message"], "FUNCTION ERROR: UNABLE TO DECODE=\"");
  const std::string line = data["errors"][0]["text"];
  EXPECT_EQ(line, utf8_of_pc(every_byte()));
  EXPECT_NE(line.find("}~\u2302\u00C7\u00FC\u00E9"), std::string::npos) << line;
  // The fractional line number recorded above comes back as 4.5, not truncated.
  EXPECT_EQ(data["errors"][1]["line"], 4.5);
  EXPECT_EQ(data["errors"][1]["text"], "\\n \"}]\u25D9");
}

}  // namespace
}  // namespace traffic
