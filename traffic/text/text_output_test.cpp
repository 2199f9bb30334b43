// Columns, moving rules and the bytes of each output.
#include "traffic/text/text_output.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/byte_sink.h"
#include "platform/screen.h"

namespace traffic {
namespace {

// Counts line_done calls so the printer's flushing points show.
class RecordingSink final : public platform::ByteSink {
 public:
  void write(std::string_view bytes) override { data.append(bytes); }
  void line_done() override { ++lines_done; }
  std::string data;
  int lines_done = 0;
};

// Data never steers the printer or a terminal: a control byte in a text
// item is a full stop and one column; high bytes stay; the layout's own form
// feed and line end go out as they are.
TEST(PrinterOutput, ControlBytesOfTextItemsAreFullStops) {
  RecordingSink sink;
  PrinterOutput out(sink);
  out.text(
      "ab\x07"
      "c");
  EXPECT_EQ(out.column(), 4);
  out.text("\b");
  EXPECT_EQ(out.column(), 5);
  out.text("xy\rz\x7f\x1b\xe9");
  EXPECT_EQ(out.column(), 12);
  out.form_feed();
  EXPECT_EQ(out.column(), 12);
  out.line_end();
  EXPECT_EQ(out.column(), 0);
  EXPECT_EQ(sink.data, "ab.c.xy.z..\xe9\x0c\r\n");
  EXPECT_EQ(sink.lines_done, 1);

  RecordingSink file_sink;
  FileOutput file(file_sink);
  file.text(std::string("\0\t\x1a\n", 4) + std::string(200, 'x'));
  EXPECT_EQ(file.column(), 204);
  EXPECT_EQ(file_sink.data, "...." + std::string(200, 'x'));
}

TEST(PrinterOutput, EndsLineByItselfAtColumn130) {
  RecordingSink sink;
  PrinterOutput out(sink);
  out.text(std::string(125, 'a'));
  out.text("bcdef");  // fits exactly: last char lands in column 130
  out.line_end();
  EXPECT_EQ(sink.data, std::string(125, 'a') + "bcdef\r\n\r\n");
  EXPECT_EQ(sink.lines_done, 2);

  // A field is never moved, so it runs over the printer's own line end.
  sink.data.clear();
  out.text(std::string(128, 'a'));
  out.field("#####", 12345);
  EXPECT_EQ(sink.data, std::string(128, 'a') + "12\r\n345");
  EXPECT_EQ(out.column(), 3);
}

TEST(TextOutput, ItemMovesWhenLongerThanRoomLeft) {
  RecordingSink sink;
  PrinterOutput out(sink);
  out.text(std::string(120, 'a'));
  out.text("0123456789");  // exactly the room left: stays
  EXPECT_EQ(sink.data, std::string(120, 'a') + "0123456789\r\n");
  sink.data.clear();
  out.text(std::string(121, 'a'));
  out.number(123456789.0f);  // " 1.234568E+08 " is 14 chars, room is 9
  EXPECT_EQ(sink.data, std::string(121, 'a') + "\r\n 1.234568E+08 ");
  sink.data.clear();
  out.line_end();
  // At column 0 a long item is written as it is, the printer breaking it.
  out.text(std::string(131, 'b'));
  EXPECT_EQ(sink.data, "\r\n" + std::string(130, 'b') + "\r\nb");

  RecordingSink file_sink;
  FileOutput file(file_sink);
  file.text(std::string(500, 'x'));
  file.long_number(-42);
  EXPECT_EQ(file_sink.data, std::string(500, 'x') + "-42 ");
  EXPECT_EQ(file.column(), 504);
}

TEST(TextOutput, ItemsInARowMatchOneItemAtATime) {
  // Printable bytes mostly, with the printer's CR, backspace and bell.
  std::mt19937 rng(3);
  const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const auto random_text = [&] {
    std::string t(static_cast<std::size_t>(pick(0, pick(0, 1) ? 12 : 140)), ' ');
    for (char& c : t) {
      const int k = pick(0, 30);
      c = k == 0 ? '\r' : k == 1 ? '\b' : k == 2 ? '\x07' : static_cast<char>(pick(32, 255));
    }
    return t;
  };
  for (int round = 0; round < 3000; ++round) {
    const std::string lead = random_text();
    const std::string a = random_text(), b = random_text(), c = random_text();
    const auto run = [&](TextOutput& out, bool together) {
      out.text(lead);
      if (together) {
        out.texts({a, b, c});
      } else {
        out.text(a), out.text(b), out.text(c);
      }
      out.text("|");
    };
    RecordingSink one_sink, all_sink;
    PrinterOutput one_printer(one_sink), all_printer(all_sink);
    run(one_printer, false), run(all_printer, true);
    ASSERT_EQ(all_sink.data, one_sink.data) << round;
    ASSERT_EQ(all_sink.lines_done, one_sink.lines_done) << round;

    RecordingSink one_file_sink, all_file_sink;
    FileOutput one_file(one_file_sink), all_file(all_file_sink);
    run(one_file, false), run(all_file, true);
    ASSERT_EQ(all_file_sink.data, one_file_sink.data) << round;

    platform::Screen one_screen, all_screen;
    ScreenOutput one_out(one_screen), all_out(all_screen);
    run(one_out, false), run(all_out, true);
    for (int r = 1; r <= platform::Screen::rows; ++r) {
      ASSERT_EQ(all_screen.row_text(r), one_screen.row_text(r)) << round << " row " << r;
    }
    ASSERT_EQ(all_screen.row(), one_screen.row()) << round;
    ASSERT_EQ(all_screen.col(), one_screen.col()) << round;
  }
}

TEST(ScreenOutput, NumberMovesWhenRoomIsShort) {
  platform::Screen screen;
  ScreenOutput out(screen);
  out.text(std::string(78, '.'));
  EXPECT_EQ(out.column(), 78);
  out.number(1234);  // " 1234 " would not fit in the 2 columns left
  EXPECT_EQ(screen.row(), 2);
  EXPECT_EQ(screen.row_text(2).substr(0, 7), " 1234  ");
  out.line_end();
  out.text(std::string(78, '.'));
  out.number(5);  // " 5 " would need 3: moves as well
  EXPECT_EQ(screen.row_text(4).substr(0, 3), " 5 ");
  out.line_end();
  out.text(std::string(77, '.'));
  out.number(5);  // exactly fits
  EXPECT_EQ(screen.row_text(5).substr(77), " 5 ");
  EXPECT_EQ(out.column(), 80);
}

TEST(ScreenOutput, EveryByteIsACharacterCell) {
  platform::Screen screen;
  ScreenOutput out(screen);
  out.text("a\rb\nc\x1b[2J");
  EXPECT_EQ(screen.row(), 1);
  EXPECT_EQ(out.column(), 9);
  EXPECT_EQ(screen.at(1, 2).ch, '\r');
  EXPECT_EQ(screen.at(1, 5).ch, 'c');
}

struct TabCase {
  int start_column;  // characters already on the line
  int n;
  std::string expected;  // what the tab writes
  int column_after;
};

TEST(TextOutput, TabRule) {
  const TabCase printer_cases[] = {
      {9, 5, "\r\n    ", 4},                       // next char would go to column 10
      {9, 10, "", 9},                              // already there
      {3, 10, "      ", 9},  {3, 0, "\r\n", 0},    // 0 or below means column 1
      {0, -4, "", 0},        {0, 135, "    ", 4},  // modulo the 130 width
      {29, 30, "", 29},
  };
  for (const auto& c : printer_cases) {
    RecordingSink sink;
    PrinterOutput out(sink);
    out.text(std::string(c.start_column, 'x'));
    sink.data.clear();
    out.tab(c.n);
    EXPECT_EQ(sink.data, c.expected) << c.start_column << " -> " << c.n;
    EXPECT_EQ(out.column(), c.column_after);
  }

  RecordingSink sink;
  FileOutput file(sink);
  file.tab(300);  // modulo 255 on a file
  EXPECT_EQ(sink.data, std::string(44, ' '));
}

TEST(ScreenOutput, TabWrapsModuloWidth) {
  platform::Screen screen;
  ScreenOutput out(screen);
  out.text("ab");
  out.tab(85);
  EXPECT_EQ(out.column(), 4);
  EXPECT_EQ(screen.row(), 1);
  out.text(std::string(76, 'c'));  // fills the row: cursor past column 80
  EXPECT_EQ(out.column(), 80);
  out.tab(3);
  EXPECT_EQ(screen.row(), 2);
  EXPECT_EQ(out.column(), 2);
}

TEST(TextOutput, FormFeedIsOneCharacterItem) {
  RecordingSink sink;
  PrinterOutput out(sink);
  out.form_feed();
  out.line_end();
  EXPECT_EQ(sink.data, "\x0c\r\n");
  sink.data.clear();
  out.text(std::string(129, 'a'));
  out.form_feed();  // one character: fits the one column left
  EXPECT_EQ(sink.data, std::string(129, 'a') + "\x0c");
}

}  // namespace
}  // namespace traffic
