#include "platform/transcript_view.h"

#include "platform/glyphs.h"
#include "platform/used_cells.h"

namespace platform {

void TranscriptView::attach(Screen& screen) { screen.set_observer(this); }

void TranscriptView::present(const Screen&) { out_.flush(); }

void TranscriptView::finish(Screen& screen) noexcept {
  screen.set_observer(nullptr);
  print_rows_in_use(screen);
  out_.flush();
}

void TranscriptView::row_scrolled_off(const std::array<Cell, 80>& row) { print_row(row); }

void TranscriptView::before_clear(const Screen& screen) { print_rows_in_use(screen); }

void TranscriptView::print_rows_in_use(const Screen& screen) {
  const int last = last_used_row(screen);
  for (int r = 1; r <= last; ++r) print_row(screen.row_cells(r));
}

void TranscriptView::print_row(const std::array<Cell, 80>& row) {
  const int n = used_length(row);
  for (int c = 0; c < n; ++c) out_.append(glyph(row[c].ch));
  out_.append('\n');
}

}  // namespace platform
