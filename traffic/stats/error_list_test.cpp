/*
 * Checks how ErrorList::write_error_entry lays out an entry. Each entry is a head made of the
 * message, the whole line number and a blank, followed by the log line from column 30. The printer
 * test derives its expected bytes from those rules, one branch per case; the screen test reads the
 * rows back from an 80-column screen.
 */
#include "traffic/stats/error_list.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/byte_sink.h"
#include "platform/screen.h"

namespace traffic {
namespace {

// Resizing to 29 puts the next character in column 30; it would also cut a longer head, so it is
// used only when the head fits.
std::string pad_to_col30(std::string s) {
  s.resize(29, ' ');
  return s;
}

struct EntryCase {
  const char* name;
  const char* message;
  float line_number;
  std::size_t line_length;
};

// On the printer the log line stays at column 30 while it fits in the 101
// columns left; past that it starts a printer line of its own.
TEST(ErrorListTest, PrinterEntryForms) {
  const EntryCase cases[] = {
      {"short", "TIMING ERROR IN LINE", 57, 30},
      {"fills to column 130", "TIMING ERROR IN LINE", 57, 101},
      {"one too long", "TIMING ERROR IN LINE", 57, 102},
      {"number reaches column 29", "DATA CORRUPTED IN LINE", 99999, 20},
      {"number reaches column 30", "DATA CORRUPTED IN LINE", 100000, 20},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform::Screen screen;
    platform::StringSink sink;
    PrinterOutput printer(sink);
    ErrorList list(screen, printer);
    const std::string line(c.line_length, 'x');
    list.write_error_entry(c.message, c.line_number, line);

    // The cast drops any fraction of the float, so 57 prints as "57" and the head is 24
    // characters.
    const std::string head =
        std::string(c.message) + " " + std::to_string(static_cast<long>(c.line_number)) + " ";
    std::string expected;
    if (head.size() > 29) {
      expected = head + "\r\n" + std::string(29, ' ') + line + "\r\n";
    } else if (c.line_length > 101) {
      expected = pad_to_col30(head) + "\r\n" + line + "\r\n";
    } else if (c.line_length == 101) {
      expected = pad_to_col30(head) + line + "\r\n\r\n";  // the printer's own line end first
    } else {
      expected = pad_to_col30(head) + line + "\r\n";
    }
    EXPECT_EQ(sink.data(), expected);
  }
}

TEST(ErrorListTest, ScreenEntryMovesLongLinesToColumnOne) {
  const std::size_t lengths[] = {51, 52, 60};
  for (std::size_t length : lengths) {
    SCOPED_TRACE(length);
    platform::Screen screen;
    ScreenOutput out(screen);
    ErrorList list(screen, out);
    list.set_colour(13);
    const std::string line(length, 'y');
    list.write_error_entry("TIMING ERROR IN LINE", 57, line);
    const std::string head = pad_to_col30("TIMING ERROR IN LINE 57 ");
    if (length <= 51) {
      EXPECT_EQ(screen.row_text(1), head + line);
      EXPECT_EQ(screen.row(), 2);
    } else {
      // 29 columns of head plus 52 would pass column 80, so row 1 is blank after the head and the
      // log line fills row 2 from column 1.
      EXPECT_EQ(screen.row_text(1), head + std::string(51, ' '));
      EXPECT_EQ(screen.row_text(2), line + std::string(80 - length, ' '));
      EXPECT_EQ(screen.row(), 3);
    }
    EXPECT_EQ(screen.at(1, 1).colour, 13);
    EXPECT_EQ(screen.col(), 1);
  }
}

}  // namespace
}  // namespace traffic
