#include "traffic/stats/line_fields.h"

#include <gtest/gtest.h>

#include <string>

#include "traffic/text/text_ops.h"

namespace traffic {
namespace {

TEST(LineFieldsTest, CallsignCutFromItsColumn) {
  const std::string lead(30, '.');  // columns 1-30; the callsign starts at 31
  struct Case {
    std::string line;
    const char* callsign;
    bool before_via;
  };
  const Case cases[] = {
      {lead + "K0JF", "K0JF", false},
      {lead + "K0JF more text", "K0JF", false},
      {lead + "KA9VG via KC6NR", "KA9VG", true},
      {lead + "KA9VGXXXXXXX via KC6NR", "KA9VGXXXXXXX", true},
      {lead + "A via", "A", true},
      {lead + " via X", "", true},  // "via" at column 32
      {lead + "via X", "", true},   // "via" at column 31: no room for a callsign
      {"via" + lead + "K0JF", "", true},
      {lead + " K0JF", "", false},         // blank at the callsign column
      {lead, "", false},                   // the line ends at column 30
      {"88", "", false},                   // ends long before
      {lead + "K0JF\tvia", "K0JF", true},  // the character before "via" is dropped whatever it is
      {lead + "Kvia", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const Callsign got = cut_callsign(c.line, 31);
    EXPECT_EQ(got.text, c.callsign);
    EXPECT_EQ(got.before_via, c.before_via);
  }
}

// The digit shortcut must read every two-byte field as the general rule does.
TEST(LineFieldsTest, ColumnNumberAgreesWithTheGeneralRule) {
  std::string line = "8806";
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      line[2] = static_cast<char>(a);
      line[3] = static_cast<char>(b);
      ASSERT_EQ(column_number(line, 3, 2), field_number(line, 3, 2)) << a << " " << b;
    }
  }
  EXPECT_EQ(column_number("880612", 5, 2), 12.0f);
  EXPECT_EQ(column_number("88061", 5, 2), 1.0f);  // cut by the line's end
  EXPECT_EQ(column_number("8806", 5, 2), 0.0f);
}

TEST(LineFieldsTest, TimeOfLine) {
  const LineTime t = line_time("880603 2350 END");
  EXPECT_EQ(t.day, 3.0f);
  EXPECT_EQ(t.hour, 23.0f);
  EXPECT_EQ(t.minute, 50.0f);
  EXPECT_EQ(line_minutes("880603 2350"), 5750.0f);
  EXPECT_EQ(line_minutes("880604 0010"), 5770.0f);
  EXPECT_EQ(line_minutes("8806"), 0.0f);  // fields past the end are 0
  EXPECT_EQ(line_minutes("8806-1 0000"), -1440.0f);
}

}  // namespace
}  // namespace traffic
