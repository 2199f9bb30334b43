/*
 * Checks the Screen model: lazy wrapping past column 80, clamping of locate, scrolling with and
 * without a fixed last row, clear, and a random run against a plain cell-by-cell model. Recorder
 * and RowKeeper are observers set on a Screen to capture rows that scroll off and clear calls.
 * PlainScreen mirrors each operation, and the cursor is compared after every step. At the end of
 * each round, all cells, row texts and scrolled-off rows are compared too.
 */
#include "platform/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
namespace {

std::string trimmed(const Screen& s, int row) {
  std::string t = s.row_text(row);
  // For an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole string
  // is erased and "" results.
  t.erase(t.find_last_not_of(' ') + 1);
  return t;
}

struct Recorder : ScreenObserver {
  std::vector<std::string> gone;
  int clears = 0;
  void row_scrolled_off(const std::array<Cell, 80>& row) override {
    std::string t;
    for (const Cell& c : row) t.push_back(static_cast<char>(c.ch));
    t.erase(t.find_last_not_of(' ') + 1);
    gone.push_back(t);
  }
  void before_clear(const Screen&) override { ++clears; }
};

TEST(ScreenTest, FullRowWrapsLazilyAndALineEndAddsNoBlankRow) {
  Screen s;
  s.write(std::string(80, 'x'));
  EXPECT_EQ(s.row(), 1);
  // The wrap is deferred: after 80 characters the cursor sits at column 81 of row 1, so the
  // newline that follows goes to row 2 instead of leaving a blank row.
  EXPECT_EQ(s.col(), 81);
  s.newline();
  s.write("next");
  EXPECT_EQ(s.row(), 2);
  EXPECT_EQ(trimmed(s, 2), "next");

  // Trace: 'a' lands at (5,79) and 'b' at (5,80). 'c' then wraps to (6,1), 'd' goes to (6,2), and
  // the cursor ends at (6,3).
  s.locate(5, 79);
  s.write("abcd");
  EXPECT_EQ(s.at(5, 79).ch, 'a');
  EXPECT_EQ(s.at(5, 80).ch, 'b');
  EXPECT_EQ(trimmed(s, 6), "cd");
  EXPECT_EQ(s.row(), 6);
  EXPECT_EQ(s.col(), 3);
}

TEST(ScreenTest, PlacementIsClampedToTheScreen) {
  struct Case {
    int row, col, want_row, want_col;
  };
  // Each coordinate is clamped on its own, so (0,0) becomes (1,1), (30,99) becomes (25,80) and
  // (-4,40) becomes (1,40).
  const Case cases[] = {
      {1, 1, 1, 1}, {25, 80, 25, 80}, {0, 0, 1, 1}, {30, 99, 25, 80}, {-4, 40, 1, 40}};
  Screen s;
  for (const Case& c : cases) {
    s.locate(c.row, c.col);
    EXPECT_EQ(s.row(), c.want_row) << c.row << "," << c.col;
    EXPECT_EQ(s.col(), c.want_col) << c.row << "," << c.col;
  }
}

TEST(ScreenTest, WritingPastTheBottomScrollsRowsOffInOrder) {
  Screen s;
  Recorder rec;
  s.set_observer(&rec);
  for (int i = 1; i <= 27; ++i) {
    s.write("line " + std::to_string(i));
    if (i < 27) s.newline();
  }
  ASSERT_EQ(rec.gone, (std::vector<std::string>{"line 1", "line 2"}));
  EXPECT_EQ(trimmed(s, 1), "line 3");
  EXPECT_EQ(trimmed(s, 25), "line 27");
  EXPECT_EQ(s.row(), 25);
}

TEST(ScreenTest, FixedLastRowStaysWhileRowsAboveScroll) {
  Screen s;
  Recorder rec;
  s.set_observer(&rec);
  s.set_scroll_region(ScrollRegion::keep_last_row);
  s.locate(25, 30);
  s.write("Reading line #");
  s.locate(1, 1);
  // Only rows 1 to 24 scroll. Rows 1 to 23 fill normally and row 24 becomes the bottom; from "row
  // 24" on, each newline scrolls. That drops rows 1 to 3, leaves "row 26" on row 23, a blank row
  // 24, and row 25 untouched.
  for (int i = 1; i <= 26; ++i) {
    s.write("row " + std::to_string(i));
    s.newline();
  }
  EXPECT_EQ(trimmed(s, 25), std::string(29, ' ') + "Reading line #");
  EXPECT_EQ(trimmed(s, 23), "row 26");
  EXPECT_EQ(trimmed(s, 24), "");
  EXPECT_EQ(s.row(), 24);
  ASSERT_EQ(rec.gone.size(), 3u);
  EXPECT_EQ(rec.gone.front(), "row 1");

  // A cursor on the fixed row cannot scroll it away.
  s.locate(25, 1);
  // With keep_last the cursor on row 25 is below the scrolling part, so a newline neither scrolls
  // nor moves the row.
  s.newline();
  EXPECT_EQ(s.row(), 25);
  EXPECT_EQ(trimmed(s, 23), "row 26");
}

TEST(ScreenTest, ClearBlanksInTheCurrentColourAndTellsTheObserverFirst) {
  Screen s;
  Recorder rec;
  s.set_observer(&rec);
  s.set_colour(20);
  s.write("x");
  // Colour 20 is kept as given, since it lies within the 0 to 31 range the mask allows.
  EXPECT_EQ(s.at(1, 1), (Cell{'x', 20}));
  s.set_colour(3);
  s.locate(9, 9);
  s.clear();
  EXPECT_EQ(rec.clears, 1);
  EXPECT_EQ(s.at(1, 1), (Cell{' ', 3}));
  EXPECT_EQ(s.at(25, 80), (Cell{' ', 3}));
  EXPECT_EQ(s.row(), 1);
  EXPECT_EQ(s.col(), 1);
  // The colour is masked to five bits: 99 & 31 = 3.
  s.set_colour(99);
  EXPECT_EQ(s.colour(), 99 & 31);
}

// The plain rules, cell by cell: every scroll moves the rows above up.
struct PlainScreen {
  std::array<std::array<Cell, 80>, 25> cells{};
  int row = 1, col = 1, colour = 7;
  bool keep_last = false;
  std::vector<std::array<Cell, 80>> gone;

  PlainScreen() { blank_all(); }
  void blank_all() {
    for (auto& r : cells) r.fill(Cell{' ', static_cast<std::uint8_t>(colour)});
  }
  // Mirrors Screen::newline: at the bottom of the scrolling part it pushes row 1 out, moves the
  // rest up and blanks the bottom in the current colour; below that part, on row 25 with
  // keep_last, it stays put.
  void newline() {
    col = 1;
    const int last = keep_last ? 24 : 25;
    if (row == last) {
      gone.push_back(cells[0]);
      for (int r = 1; r < last; ++r) cells[r - 1] = cells[r];
      cells[last - 1].fill(Cell{' ', static_cast<std::uint8_t>(colour)});
    } else if (row < 25) {
      ++row;
    }
  }
  void write(std::string_view text) {
    for (char c : text) {
      // Wraps only when a character is about to go past column 80, matching the deferred wrap of
      // Screen.
      if (col > 80) newline();
      cells[row - 1][col - 1] =
          Cell{static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(colour)};
      ++col;
    }
  }
};

struct RowKeeper : ScreenObserver {
  std::vector<std::array<Cell, 80>> gone;
  void row_scrolled_off(const std::array<Cell, 80>& row) override { gone.push_back(row); }
  void before_clear(const Screen&) override {}
};

TEST(ScreenTest, RandomWorkMatchesThePlainCellByCellRules) {
  std::mt19937 rng(7);
  const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int round = 0; round < 20; ++round) {
    Screen s;
    RowKeeper kept;
    s.set_observer(&kept);
    PlainScreen plain;
    for (int step = 0; step < 400; ++step) {
      switch (pick(0, 9)) {
        case 0:
          // Out-of-range values exercise clamping; the plain model copies the clamped cursor
          // rather than repeating the clamp rule.
          s.locate(pick(0, 26), pick(0, 82));
          plain.row = s.row();
          plain.col = s.col();
          break;
        case 1: {
          const bool keep = pick(0, 1) == 1;
          s.set_scroll_region(keep ? ScrollRegion::keep_last_row : ScrollRegion::whole);
          plain.keep_last = keep;
          break;
        }
        case 2:
          s.set_colour(pick(0, 31));
          // Taking s.colour() makes the model use the masked value.
          plain.colour = s.colour();
          break;
        case 3:
          // Clears only one time in ten; otherwise the case falls through to a newline, so rounds
          // keep enough content to compare.
          if (pick(0, 9) == 0) {
            s.clear();
            plain.blank_all();
            plain.row = plain.col = 1;
            break;
          }
          [[fallthrough]];
        case 4:
          s.newline();
          plain.newline();
          break;
        default: {
          // Zero to 200 random bytes, control bytes included. The plain model stores each byte as
          // a cell, so Screen must give no byte a special meaning.
          std::string text(static_cast<std::size_t>(pick(0, 200)), ' ');
          for (char& c : text) c = static_cast<char>(pick(0, 255));
          s.write(text);
          plain.write(text);
          break;
        }
      }
      ASSERT_EQ(s.row(), plain.row);
      ASSERT_EQ(s.col(), plain.col);
    }
    for (int r = 1; r <= 25; ++r) {
      const auto& want = plain.cells[static_cast<std::size_t>(r - 1)];
      ASSERT_EQ(s.row_cells(r), want) << "row " << r;
      std::string text;
      for (const Cell& c : want) text.push_back(static_cast<char>(c.ch));
      ASSERT_EQ(s.row_text(r), text);
      for (int c = 1; c <= 80; ++c) {
        ASSERT_EQ(s.at(r, c), want[static_cast<std::size_t>(c - 1)]);
      }
    }
    // Rows scrolled off, as seen by the observer, must match the model's list in content and
    // order.
    ASSERT_EQ(kept.gone, plain.gone);
  }
}

}  // namespace
}  // namespace platform
