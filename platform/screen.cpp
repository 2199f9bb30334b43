/*
 * Keeps the cells in 25 stored rows reached through order_, so a scroll rotates row indices
 * instead of copying cells. write fills one row's run at a time and wraps through newline, which
 * calls scroll_up at the last row of the scroll region. clear, locate, newline and write each bump
 * version_, and an observer hears of rows scrolled off and of clears.
 */
#include "platform/screen.h"

#include <algorithm>

namespace platform {

Screen::Screen() {
  // Starts as the identity: screen row i is stored row i.
  for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<std::uint8_t>(i);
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
  if (observer_) observer_->row_scrolled_off(line(1));
  // With keep_last_row, last is 24, so only order_[0..23] rotates and row 25 keeps its storage;
  // the old top row's storage becomes the region's bottom row, blanked next.
  std::rotate(order_.begin(), order_.begin() + 1, order_.begin() + last);
  line(last).fill(Cell{' ', static_cast<std::uint8_t>(colour_)});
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
  // A row's worth at a time: the wrap is decided once per run, not per byte.
  while (!text.empty()) {
    // A write ending in column 80 leaves col_ at 81, and the wrap happens only when more text
    // arrives.
    if (col_ > cols) newline();
    // For example, with col_ at 75 room is 6: ten bytes put 6 on this row, then wrap and put 4 in
    // columns 1-4.
    const auto room = static_cast<std::size_t>(cols - col_ + 1);
    const std::size_t n = std::min(room, text.size());
    Cell* out = line(row_).data() + (col_ - 1);
    for (std::size_t i = 0; i < n; ++i) out[i] = Cell{static_cast<std::uint8_t>(text[i]), colour};
    col_ += static_cast<int>(n);
    text.remove_prefix(n);
  }
  ++version_;
}

std::string Screen::row_text(int row) const {
  const auto& cells = row_cells(row);
  std::string out(cols, ' ');
  for (std::size_t c = 0; c < cells.size(); ++c) out[c] = static_cast<char>(cells[c].ch);
  return out;
}

}  // namespace platform
