#pragma once
// Where the screen's content ends: both views leave out the blank cells at
// the end of a row and the blank rows at the bottom.

#include <array>

#include "platform/screen.h"

namespace platform {

// A space, or a cell never written (0).
inline bool blank(const Cell& cell) { return cell.ch == ' ' || cell.ch == 0; }

// Number of cells up to the last non-blank one.
inline int used_length(const std::array<Cell, Screen::cols>& row) {
  int n = static_cast<int>(row.size());
  while (n > 0 && blank(row[static_cast<std::size_t>(n - 1)])) --n;
  return n;
}

// The last row that holds a non-blank cell, or 0.
inline int last_used_row(const Screen& screen) {
  int last = Screen::rows;
  while (last > 0 && used_length(screen.row_cells(last)) == 0) --last;
  return last;
}

}  // namespace platform
