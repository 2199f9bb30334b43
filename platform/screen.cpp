#include "platform/screen.h"

#include <algorithm>

namespace platform {

Screen::Screen() {
  for (auto& row : cells_) row.fill(Cell{' ', static_cast<std::uint8_t>(colour_)});
}

void Screen::clear() {
  if (observer_) observer_->before_clear(*this);
  for (auto& row : cells_) row.fill(Cell{' ', static_cast<std::uint8_t>(colour_)});
  row_ = 1;
  col_ = 1;
  ++version_;
}

void Screen::locate(int row, int col) {
  row_ = std::clamp(row, 1, rows);
  col_ = std::clamp(col, 1, cols);
  ++version_;
}

void Screen::scroll_up() {
  const int last = last_scroll_row();
  if (observer_) observer_->row_scrolled_off(cells_[0]);
  std::move(cells_.begin() + 1, cells_.begin() + last, cells_.begin());
  cells_[last - 1].fill(Cell{' ', static_cast<std::uint8_t>(colour_)});
}

void Screen::newline() {
  col_ = 1;
  const int last = last_scroll_row();
  if (row_ == last) {
    scroll_up();
  } else if (row_ < rows) {
    ++row_;
  }
  // A cursor on a fixed last row stays there: nothing may scroll it away.
  ++version_;
}

void Screen::write(std::string_view text) {
  const auto colour = static_cast<std::uint8_t>(colour_);
  for (char c : text) {
    if (col_ > cols) newline();
    cells_[row_ - 1][col_ - 1] = Cell{static_cast<std::uint8_t>(c), colour};
    ++col_;
  }
  ++version_;
}

std::string Screen::row_text(int row) const {
  std::string out(cols, ' ');
  for (int c = 0; c < cols; ++c) out[c] = static_cast<char>(cells_[row - 1][c].ch);
  return out;
}

}  // namespace platform
