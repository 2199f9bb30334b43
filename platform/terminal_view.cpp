#include "platform/terminal_view.h"

#include <algorithm>
#include <string>

#include "platform/glyphs.h"
#include "platform/terminal_restore.h"
#include "platform/used_cells.h"

namespace platform {
namespace {

// The PC palette lists blue before red; ANSI the other way round.
constexpr std::array<int, 8> ansi_of = {0, 4, 2, 6, 1, 5, 3, 7};

const char* const start_sequence = "\x1b[0m\x1b[?7l\x1b[H\x1b[2J";
const char* const end_sequence = "\x1b[0m\x1b[?7h\x1b[?25h";

}  // namespace

std::string colour_sequence(int colour) {
  const int fg = colour & 15;
  std::string s = "\x1b[0;";
  s += std::to_string((fg < 8 ? 30 : 90) + ansi_of[fg & 7]);
  s += ";40";
  if (colour & 16) s += ";5";
  s += 'm';
  return s;
}

TerminalView::TerminalView(int fd) : out_(fd) {
  terminal_restore::register_output(fd);
  registered_ = true;
}

TerminalView::TerminalView() = default;

TerminalView::~TerminalView() {
  if (registered_) terminal_restore::unregister_output();
}

void TerminalView::attach(Screen&) {
  out_.append(start_sequence);
  out_.flush();
  row_ = col_ = 1;
  colour_ = -1;
}

void TerminalView::move_to(int row, int col) {
  if (row == row_ && col == col_) return;
  out_.append("\x1b[");
  out_.append(std::to_string(row));
  out_.append(';');
  out_.append(std::to_string(col));
  out_.append('H');
  row_ = row;
  col_ = col;
}

void TerminalView::select_colour(int colour) {
  if (colour == colour_) return;
  out_.append(colour_sequence(colour));
  colour_ = colour;
}

void TerminalView::draw(const Screen& screen) {
  bool hidden = false;
  for (int r = 1; r <= Screen::rows; ++r) {
    const auto& cells = screen.row_cells(r);
    auto& shown = shown_[r - 1];
    for (int c = 1; c <= Screen::cols; ++c) {
      const Cell& cell = cells[c - 1];
      if (shown_valid_ && shown[c - 1] == cell) continue;
      if (!hidden) {
        out_.append("\x1b[?25l");
        hidden = true;
      }
      move_to(r, c);
      select_colour(cell.colour);
      out_.append(glyph(cell.ch));
      shown[c - 1] = cell;
      // Autowrap is off: the cursor stays put after the last column.
      col_ = c < Screen::cols ? c + 1 : 0;
    }
  }
  shown_valid_ = true;
  move_to(screen.row(), std::min(screen.col(), Screen::cols));
  if (hidden) out_.append("\x1b[?25h");
  drawn_version_ = screen.version();
}

void TerminalView::present(const Screen& screen) {
  if (finished_ || (shown_valid_ && screen.version() == drawn_version_)) return;
  draw(screen);
  out_.flush();
}

void TerminalView::finish(Screen& screen) noexcept {
  if (finished_) return;
  try {
    draw(screen);
    out_.append(end_sequence);
    // The shell goes on below what the program left on the screen.
    int target = last_used_row(screen) + 1;
    const int cursor_row = screen.col() > 1 ? screen.row() + 1 : screen.row();
    if (cursor_row > target) target = cursor_row;
    if (target <= Screen::rows) {
      row_ = 0;
      move_to(target, 1);
    } else {
      move_to(Screen::rows, 1);
      out_.append("\r\n");
    }
    out_.flush();
    if (registered_) {
      terminal_restore::unregister_output();
      registered_ = false;
    }
  } catch (...) {
    // Out of memory while drawing the last screen: staying registered lets
    // the exit handler restore the terminal.
  }
  finished_ = true;
}

}  // namespace platform
