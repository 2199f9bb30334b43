#include "platform/terminal_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <regex>
#include <string>

#include "platform/glyphs.h"
#include "platform/testing/program_run.h"

namespace platform {
namespace {

using testing::contains;

// The sequences the view builds: CSI with digits, ';', '?' and a final letter.
const std::regex our_sequence("\x1b\\[[0-9;?]*[A-Za-z]");

std::string without_sequences(const std::string& bytes) {
  return std::regex_replace(bytes, our_sequence, "");
}

// Every ESC must start one of our sequences, and no other control byte may
// appear at all.
void expect_only_our_control_bytes(const std::string& bytes) {
  for (unsigned char b : without_sequences(bytes)) {
    EXPECT_TRUE(b >= 32 && b != 127) << "raw control byte " << int(b);
  }
}

// A terminal as small as the view needs: cursor moves, colours, glyphs.
struct FakeTerminal {
  struct Shown {
    std::string glyph = " ";
    std::string colour;
  };
  std::array<std::array<Shown, 80>, 25> cells{};
  int row = 1, col = 1;
  std::string colour;
  int rows = 25, cols = 80;  // the window; never larger than the cells

  void feed(const std::string& bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      if (bytes[i] == '\x1b') {
        const std::size_t end = bytes.find_first_of("ABCDEFGHJKlhmsu", i + 2);
        ASSERT_NE(end, std::string::npos);
        const std::string params = bytes.substr(i + 2, end - i - 2);
        if (bytes[end] == 'H') {
          const auto semi = params.find(';');
          row = params.empty() ? 1 : std::stoi(params.substr(0, semi));
          col = semi == std::string::npos ? 1 : std::stoi(params.substr(semi + 1));
        } else if (bytes[end] == 'm') {
          colour = bytes.substr(i, end - i + 1);
        } else if (bytes[end] == 'J') {
          for (auto& r : cells) r.fill(Shown{});
        }
        i = end + 1;
        continue;
      }
      const auto lead = static_cast<unsigned char>(bytes[i]);
      const std::size_t n = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : 3;
      ASSERT_TRUE(row >= 1 && row <= std::min(rows, 25) && col >= 1 && col <= std::min(cols, 80))
          << row << "," << col;
      cells[row - 1][col - 1] = Shown{bytes.substr(i, n), colour};
      if (col < cols) ++col;
      i += n;
    }
  }

  // The terminal's rows show model rows from `top` on, the cursor too.
  void expect_shows(const Screen& screen, int top = 1) {
    for (int r = 1; r <= std::min(rows, 25); ++r) {
      for (int c = 1; c <= 80; ++c) {
        const Cell& cell = screen.at(top + r - 1, c);
        const Shown& shown = cells[r - 1][c - 1];
        ASSERT_EQ(shown.glyph, glyph(cell.ch)) << r << "," << c;
        ASSERT_EQ(shown.colour, colour_sequence(cell.colour)) << r << "," << c;
      }
    }
    EXPECT_EQ(row, screen.row() - top + 1);
    EXPECT_EQ(col, std::min(screen.col(), 80));
  }

  std::string text(int r) const {
    std::string t;
    for (const Shown& s : cells[r - 1]) t += s.glyph;
    return t;
  }
  std::string all_text() const {
    std::string t;
    for (int r = 1; r <= 25; ++r) t += text(r) + "\n";
    return t;
  }
};

struct Drawn {
  Screen screen;
  TerminalView view;
  Drawn() { view.attach(screen); }
  std::string present() {
    view.clear_kept();
    view.present(screen);
    return view.kept();
  }
};

TEST(TerminalViewTest, DrawingByDifferenceKeepsTheTerminalEqualToTheModel) {
  Drawn d;
  FakeTerminal term;
  term.feed(d.view.kept());  // the start sequence
  d.screen.set_colour(14);
  d.screen.locate(3, 10);
  d.screen.write("HELLO");
  const std::string first = d.present();
  EXPECT_EQ(without_sequences(first).size(), 80u * 25u);  // every cell once
  term.feed(first);
  term.expect_shows(d.screen);

  EXPECT_EQ(d.present(), "");  // nothing changed, nothing sent

  d.screen.locate(3, 11);
  d.screen.write("A");
  d.screen.locate(20, 1);
  const std::string second = d.present();
  EXPECT_EQ(without_sequences(second), "A");
  term.feed(second);
  term.expect_shows(d.screen);

  // Scrolling, colours, the last column and a clear, each checked cell by cell.
  for (int i = 0; i < 40; ++i) {
    d.screen.set_colour(i % 32);
    d.screen.write("line " + std::to_string(i) + std::string(static_cast<std::size_t>(i * 3), '#'));
    d.screen.newline();
    if (i % 7 == 0) {
      term.feed(d.present());
      term.expect_shows(d.screen);
    }
  }
  d.screen.locate(25, 75);
  d.screen.write("corner");
  term.feed(d.present());
  term.expect_shows(d.screen);
  d.screen.set_colour(2);
  d.screen.clear();
  d.screen.write("after clear");
  term.feed(d.present());
  term.expect_shows(d.screen);
}

TEST(TerminalViewTest, PaletteMapsToAnsiColoursOnBlack) {
  struct Case {
    int colour;
    const char* sequence;
  };
  const Case cases[] = {
      {0, "\x1b[0;30;40m"},  {1, "\x1b[0;34;40m"},    {2, "\x1b[0;32;40m"},
      {3, "\x1b[0;36;40m"},  {4, "\x1b[0;31;40m"},    {5, "\x1b[0;35;40m"},
      {6, "\x1b[0;33;40m"},  {7, "\x1b[0;37;40m"},    {8, "\x1b[0;90;40m"},
      {9, "\x1b[0;94;40m"},  {12, "\x1b[0;91;40m"},   {14, "\x1b[0;93;40m"},
      {15, "\x1b[0;97;40m"}, {20, "\x1b[0;31;40;5m"}, {26, "\x1b[0;92;40;5m"},
  };
  for (const Case& c : cases) EXPECT_EQ(colour_sequence(c.colour), c.sequence) << c.colour;

  // A colour is sent once for a run of cells that share it.
  Drawn d;
  d.present();
  d.screen.set_colour(20);
  d.screen.write("NOT FOUND");
  const std::string out = d.present();
  EXPECT_NE(out.find(colour_sequence(20) + "NOT FOUND"), std::string::npos);
}

TEST(TerminalViewTest, DataBytesNeverReachTheTerminalAsControls) {
  Drawn d;
  FakeTerminal term;
  term.feed(d.present());
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  d.screen.locate(1, 1);
  d.screen.write(all);  // wraps over four rows
  const std::string out = d.present();
  expect_only_our_control_bytes(out);
  term.feed(out);
  term.expect_shows(d.screen);
}

TEST(TerminalViewTest, FinishRestoresTheTerminalAndLeavesTheScreenAbove) {
  struct Case {
    int text_row;  // last non-blank row
    int cursor_row, cursor_col;
    const char* tail;
  };
  const Case cases[] = {
      {3, 4, 1, "\x1b[4;1H"},         // right below the text
      {3, 10, 5, "\x1b[11;1H"},       // below a cursor that stands after text
      {25, 25, 9, "\x1b[25;1H\r\n"},  // full screen: one more line
  };
  for (const Case& c : cases) {
    Drawn d;
    d.screen.locate(c.text_row, 1);
    d.screen.write("text");
    d.screen.locate(c.cursor_row, c.cursor_col);
    d.present();
    d.view.clear_kept();
    d.view.finish(d.screen);
    const std::string out = d.view.kept();
    EXPECT_NE(out.find("\x1b[0m\x1b[?7h\x1b[?25h"), std::string::npos) << c.text_row;
    EXPECT_EQ(out.substr(out.size() - std::string(c.tail).size()), c.tail) << c.cursor_row;
    EXPECT_EQ(out.find("\x1b[?1049"), std::string::npos);  // never the alternate screen
  }
}

// A view on a terminal whose size the test sets, and what it shows.
struct Sized {
  TerminalSize size;
  Screen screen;
  TerminalView view{[this] { return size; }};
  FakeTerminal term;
  explicit Sized(TerminalSize start) : size(start) {
    resize_to(start);
    view.attach(screen);
    term.feed(view.kept());
  }
  void resize_to(TerminalSize to) {
    size = to;
    term.rows = to.rows;
    term.cols = to.cols;
  }
  std::string present() {
    view.clear_kept();
    view.present(screen);
    const std::string out = view.kept();
    term.feed(out);
    return out;
  }
  void number_the_rows() {
    for (int r = 1; r <= 25; ++r) {
      screen.locate(r, 1);
      screen.set_colour(r % 16);
      screen.write("row " + std::to_string(r));
    }
  }
};

TEST(TerminalViewSizeTest, ShortTerminalShowsTheRowsThatHoldTheCursor) {
  struct Case {
    int cursor_row;
    int top;  // the model row on the terminal's first row
  };
  // Down to the bottom and back: the window follows the cursor both ways.
  const Case cases[] = {{1, 1}, {24, 1}, {25, 2}, {12, 1}, {25, 2}};
  Sized d({80, 24});
  d.number_the_rows();
  for (const Case& c : cases) {
    d.screen.locate(c.cursor_row, 7);
    d.screen.write("?");
    d.present();
    d.term.expect_shows(d.screen, c.top);
  }
  EXPECT_TRUE(contains(d.term.text(24), "row 25?"));
  EXPECT_TRUE(contains(d.term.text(1), "row 2"));

  // The shell goes on below the last row the terminal has.
  d.view.clear_kept();
  d.view.finish(d.screen);
  const std::string out = d.view.kept();
  EXPECT_EQ(out.substr(out.size() - 9), "\x1b[24;1H\r\n");
}

TEST(TerminalViewSizeTest, NarrowTerminalShowsANoticeUntilItIsWidened) {
  Sized d({60, 20});
  d.screen.write("SETTINGS");
  d.screen.newline();
  d.screen.write("Callsign of BBS ? ");
  d.present();
  d.screen.write("N0CALL");  // answers still go into the model
  d.present();
  const std::string shown = d.term.all_text();
  EXPECT_FALSE(contains(shown, "SETTINGS"));
  EXPECT_FALSE(contains(shown, "N0CALL"));
  std::string notice;
  for (int r = 1; r <= 20; ++r) {
    std::string line = d.term.text(r);
    line.erase(line.find_last_not_of(' ') + 1);
    if (line.empty()) continue;
    const std::size_t indent = line.find_first_not_of(' ');
    // Centred: the blanks either side differ by one at most.
    const std::size_t right = 60 - line.size();
    EXPECT_LE(right > indent ? right - indent : indent - right, 1u) << line;
    notice += line.substr(indent) + " ";
  }
  EXPECT_TRUE(contains(notice, "at least 80 columns; this one has 60.")) << notice;

  // Widened while the program waits: the whole screen, without a key.
  d.resize_to({80, 25});
  d.present();
  d.term.expect_shows(d.screen);
  EXPECT_FALSE(contains(d.term.all_text(), "columns"));
}

TEST(TerminalViewSizeTest, EverySizeChangeRedrawsFromTheModel) {
  Sized d({80, 25});
  d.number_the_rows();
  d.present();
  const TerminalSize sizes[] = {{100, 40}, {80, 24}, {40, 10}, {120, 25}};
  for (const TerminalSize& to : sizes) {
    d.resize_to(to);
    const std::string out = d.present();  // nothing changed in the model
    EXPECT_TRUE(contains(out, "\x1b[2J")) << to.cols << "x" << to.rows;
    if (to.cols >= 80) {
      EXPECT_EQ(without_sequences(out).size(), 80u * std::size_t(std::min(to.rows, 25)));
      d.term.expect_shows(d.screen, std::max(1, d.screen.row() - to.rows + 1));
    }
  }
  EXPECT_EQ(d.present(), "");  // the same size again: nothing to send
}

TEST(TerminalViewSizeTest, AtFullSizeOrLargerTheBytesAreThoseOfTheFixedScreen) {
  auto run = [](TerminalView& view) {
    Screen screen;
    view.attach(screen);
    for (int i = 0; i < 30; ++i) {
      screen.set_colour(i);
      screen.write("line " + std::to_string(i));
      screen.newline();
      view.present(screen);
    }
    view.finish(screen);
    return view.kept();
  };
  TerminalView fixed;
  const std::string expected = run(fixed);
  for (const TerminalSize size : {TerminalSize{80, 25}, TerminalSize{132, 50}}) {
    TerminalView sized([size] { return size; });
    EXPECT_EQ(run(sized), expected) << size.cols << "x" << size.rows;
  }
}

TEST(TerminalViewSizeTest, NoticeIsWrappedToTheWidth) {
  for (const int cols : {79, 60, 30, 12, 5, 1}) {
    const auto lines = narrow_notice(cols);
    ASSERT_FALSE(lines.empty());
    std::string joined;
    for (const auto& line : lines) {
      EXPECT_LE(line.size(), std::size_t(cols)) << cols << ": " << line;
      EXPECT_FALSE(line.empty());
      joined += line;
    }
    // Only the blanks where a line breaks go; every other character stays.
    std::erase(joined, ' ');
    EXPECT_TRUE(contains(joined, "thisonehas" + std::to_string(cols) + ".Widen")) << joined;
    EXPECT_TRUE(joined.ends_with("plaintranscript.")) << joined;
  }
}

}  // namespace
}  // namespace platform
