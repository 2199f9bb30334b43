#include "platform/transcript_view.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/glyphs.h"
#include "platform/used_cells.h"

namespace platform {
namespace {

// Rows are read four cells to a word: each character in the low byte of a
// 16-bit lane. The lane tests assume that byte order.
static_assert(std::endian::native == std::endian::little);
static_assert(sizeof(Cell) == 2);
constexpr std::uint64_t char_lanes = 0x00FF00FF00FF00FFull;
constexpr std::uint64_t blank_lanes = 0x0020002000200020ull;
constexpr std::uint64_t lane_tops = 0x8000800080008000ull;

std::uint64_t chars_of(const Cell* cells) {
  std::uint64_t word;
  std::memcpy(&word, cells, sizeof word);
  return word & char_lanes;
}

// All four are 32-126 and show as themselves: a lane's top bit is set by
// adding when it is at least 32, and when it is at least 127.
bool all_plain(std::uint64_t chars) {
  const std::uint64_t from_32 = chars + 0x7FE07FE07FE07FE0ull;
  const std::uint64_t from_127 = chars + 0x7F817F817F817F81ull;
  return (from_32 & ~from_127 & lane_tops) == lane_tops;
}

// used_length, skipping trailing blanks four cells at a time.
int used_cells(const std::array<Cell, Screen::cols>& row) {
  int n = Screen::cols;
  while (n >= 4 && (chars_of(row.data() + n - 4) | blank_lanes) == blank_lanes) n -= 4;
  while (n > 0 && blank(row[static_cast<std::size_t>(n - 1)])) --n;
  return n;
}

std::size_t put_glyph(char* out, const Cell& cell) {
  const std::string_view g = glyph(cell.ch);
  return g.copy(out, g.size());
}

}  // namespace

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
  const int n = used_cells(row);
  std::array<char, Screen::cols * 3 + 1> buf;
  std::size_t size = 0;
  int c = 0;
  for (; c + 4 <= n; c += 4) {
    const std::uint64_t chars = chars_of(row.data() + c);
    if (all_plain(chars)) {
      for (int k = 0; k < 4; ++k) buf[size++] = static_cast<char>(chars >> (16 * k));
      continue;
    }
    for (int k = 0; k < 4; ++k)
      size += put_glyph(buf.data() + size, row[static_cast<std::size_t>(c + k)]);
  }
  for (; c < n; ++c) size += put_glyph(buf.data() + size, row[static_cast<std::size_t>(c)]);
  buf[size++] = '\n';
  out_.append(std::string_view(buf.data(), size));
}

}  // namespace platform
