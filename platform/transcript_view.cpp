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
  // One pass: every cell goes into the buffer, and the end of the last
  // non-blank one marks where the row's text stops.
  std::array<char, Screen::cols * 3 + 1> buf;
  std::size_t size = 0;
  std::size_t used = 0;
  for (const Cell& cell : row) {
    const unsigned char ch = cell.ch;
    if (ch > ' ' && ch < 127) {
      buf[size++] = static_cast<char>(ch);
      used = size;
    } else if (blank(cell)) {
      buf[size++] = ' ';
    } else {
      const std::string_view g = glyph(ch);
      g.copy(buf.data() + size, g.size());
      size += g.size();
      used = size;
    }
  }
  buf[used++] = '\n';
  out_.append(std::string_view(buf.data(), used));
}

}  // namespace platform
