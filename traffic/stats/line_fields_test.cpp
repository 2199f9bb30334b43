#include "traffic/stats/line_fields.h"

#include <gtest/gtest.h>

#include <string>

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
      {lead + " K0JF", "", false},  // blank at the callsign column
      {lead, "", false},            // the line ends at column 30
      {"88", "", false},            // ends long before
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
