#pragma once
// The 80x25 colour text screen as a model. Programs write here; a view
// (terminal or transcript) shows it. Tests read it directly.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Colour byte: foreground 0-15, plus 16 for blink. Background is always 0.
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t colour = 7;
  bool operator==(const Cell&) const = default;
};

// Told about rows that leave the screen, so a transcript can keep them.
class ScreenObserver {
 public:
  virtual ~ScreenObserver() = default;
  // `row` holds 80 cells about to scroll off the top of the scroll region.
  virtual void row_scrolled_off(const std::array<Cell, 80>& row) = 0;
  // Called before a clear wipes the screen.
  virtual void before_clear(const class Screen& screen) = 0;
};

enum class ScrollRegion {
  whole,         // rows 1-25 scroll together
  keep_last_row  // rows 1-24 scroll, row 25 stays in place
};

class Screen {
 public:
  static constexpr int rows = 25;
  static constexpr int cols = 80;

  Screen();

  void clear();  // blanks in the current colour, cursor to 1,1
  // 0-15, +16 blink; others are masked to 0-31. Inline: the reading pass
  // sets a colour on nearly every line.
  void set_colour(int colour) { colour_ = colour & 31; }
  int colour() const { return colour_; }

  void locate(int row, int col);  // both from 1; clamped to the screen
  int row() const { return row_; }
  // 1-80, or 81 after a character went into column 80: the row is full and
  // the next character wraps to the next row (a line end does not add one).
  int col() const { return col_; }

  // Writes bytes as characters at the cursor, wrapping after column 80 and
  // scrolling at the bottom of the scroll region. Every byte is a glyph:
  // no byte is a control code here (line ends go through newline()).
  void write(std::string_view text);
  void newline();  // cursor to column 1 of the next row

  void set_scroll_region(ScrollRegion region) { region_ = region; }
  ScrollRegion scroll_region() const { return region_; }

  const Cell& at(int row, int col) const { return row_cells(row)[col - 1]; }
  // The characters of a row, all 80 of them (trailing blanks kept).
  std::string row_text(int row) const;
  const std::array<Cell, 80>& row_cells(int row) const { return cells_[order_[row - 1]]; }

  void set_observer(ScreenObserver* observer) { observer_ = observer; }

  // Bumped on every change; a view redraws only when it moved.
  std::uint64_t version() const { return version_; }

 private:
  void scroll_up();
  int last_scroll_row() const { return region_ == ScrollRegion::whole ? rows : rows - 1; }

  std::array<Cell, 80>& line(int row) { return cells_[order_[row - 1]]; }

  // Rows are stored out of order: a scroll rotates `order_` (screen row ->
  // stored row) instead of moving every row's cells up by one.
  std::array<std::array<Cell, 80>, 25> cells_{};
  std::array<std::uint8_t, 25> order_{};
  int row_ = 1;
  int col_ = 1;
  int colour_ = 7;
  ScrollRegion region_ = ScrollRegion::whole;
  ScreenObserver* observer_ = nullptr;
  std::uint64_t version_ = 0;
};

}  // namespace platform
