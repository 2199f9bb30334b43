#include "traffic/report/html_page.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/byte_sink.h"
#include "platform/testing/program_run.h"
#include "traffic/report/export_text.h"
#include "traffic/report/report_test_store.h"

namespace traffic {
namespace {

struct Texts {
  std::string station, callsign, forwarder, message, line;
};

std::string page_of(const Texts& t) {
  TrafficStats stats = test::february_store();
  stats.user(2).callsign = t.callsign;   // in the table and the time chart
  stats.user(4).callsign = t.forwarder;  // in the forwards chart too
  platform::testing::TempFolder folder;
  ErrorSideFile errors(folder.path());
  errors.record(7, t.message, t.line);
  platform::StringSink out;
  write_month_page(out, stats, t.station, errors);
  return out.data();
}

// Each text as the page must show it, swapped for a mark wherever it is.
std::string marked(std::string page, const Texts& t) {
  for (const std::string* text : {&t.station, &t.callsign, &t.forwarder, &t.message, &t.line}) {
    const std::string shown = html_escaped(utf8_of_pc(*text));
    for (std::size_t at; (at = page.find(shown)) != std::string::npos;)
      page.replace(at, shown.size(), "@@");
  }
  return page;
}

// Data with markup, quotes and every byte value changes only the texts: the
// page around them is the same as with plain letters, byte for byte.
TEST(HtmlPage, DataOnlyEverFillsTextEscaped) {
  std::string every_byte;
  for (int b = 1; b < 256; ++b) every_byte += static_cast<char>(b);
  const Texts hostile{"N0<b>\"", "<i>\x8e'", "</td>&", "UNABLE TO DECODE=<",
                      "<script>x</script>" + every_byte};
  const Texts plain{"N0CALL", "K0JFA", "N0FWD", "DATA CORRUPTED IN LINE", "880601 0126"};
  const std::string page = page_of(hostile);
  EXPECT_EQ(marked(page, hostile), marked(page_of(plain), plain));
  for (const char c : page) {
    EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 && c != '\n') << +c;
  }
  EXPECT_NE(page.find("<td class=\"log\">&lt;script&gt;x&lt;/script&gt;\u263A"), std::string::npos);
  EXPECT_NE(page.find("<td class=\"t\">&lt;i&gt;\u00C4&#39;</td>"), std::string::npos);
}

}  // namespace
}  // namespace traffic
