#include "platform/terminal_view.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/glyphs.h"
#include "platform/terminal_restore.h"
#include "platform/used_cells.h"

namespace platform {
namespace {

// The PC palette lists blue before red; ANSI the other way round.
constexpr std::array<int, 8> ansi_of = {0, 4, 2, 6, 1, 5, 3, 7};

const char* const start_sequence = "\x1b[0m\x1b[?7l\x1b[H\x1b[2J";
const char* const end_sequence = "\x1b[0m\x1b[?7h\x1b[?25h";
// After a size change nothing on the terminal can be trusted.
const char* const blank_sequence = "\x1b[0m\x1b[H\x1b[2J";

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

std::vector<std::string> narrow_notice(int cols) {
  const std::string text = "This program needs a terminal of at least " +
                           std::to_string(Screen::cols) + " columns; this one has " +
                           std::to_string(cols) +
                           ". Widen the window, or pipe the output for a plain transcript.";
  const std::size_t width = cols > 1 ? static_cast<std::size_t>(cols) : 1;
  std::vector<std::string> lines;
  std::string line;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t end = std::min(text.find(' ', i), text.size());
    std::string_view word(text.data() + i, end - i);
    i = end + 1;
    while (!word.empty()) {
      const std::size_t room = line.empty() ? width : width - std::min(width, line.size() + 1);
      if (word.size() <= room) {
        if (!line.empty()) line += ' ';
        line += word;
        break;
      }
      if (!line.empty()) {
        lines.push_back(std::move(line));
        line.clear();
        continue;
      }
      // A word wider than the terminal is cut where the row ends.
      lines.emplace_back(word.substr(0, width));
      word.remove_prefix(width);
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

TerminalView::TerminalView(int fd) : out_(fd), size_source_(window_size_of(fd)) {
  terminal_restore::register_output(fd);
  registered_ = true;
}

TerminalView::TerminalView() = default;

TerminalView::TerminalView(SizeSource size) : size_source_(std::move(size)) {}

TerminalView::~TerminalView() {
  if (registered_) terminal_restore::unregister_output();
}

void TerminalView::attach(Screen&) {
  if (size_source_) size_ = size_source_();
  out_.append(start_sequence);
  row_ = col_ = 1;
  colour_ = -1;
  if (narrow()) draw_notice();
  out_.flush();
}

bool TerminalView::follow_size() {
  if (!size_source_) return false;
  const TerminalSize now = size_source_();
  if (now == size_) return false;
  size_ = now;
  out_.append(blank_sequence);
  row_ = col_ = 1;
  colour_ = -1;
  shown_valid_ = false;
  if (narrow()) draw_notice();
  return true;
}

void TerminalView::draw_notice() {
  const std::vector<std::string> lines = narrow_notice(size_.cols);
  const int count = static_cast<int>(lines.size());
  const int first = std::max(1, (size_.rows - count) / 2 + 1);
  out_.append("\x1b[?25l");
  for (int i = 0; i < count && first + i <= size_.rows; ++i) {
    const auto& line = lines[static_cast<std::size_t>(i)];
    const int indent = (size_.cols - static_cast<int>(line.size())) / 2;
    move_to(first + i, 1 + std::max(0, indent));
    out_.append(line);
    row_ = 0;  // where the text left the cursor does not matter
  }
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
  // The window of rows that holds the cursor, as high as it can be; the
  // terminal's rows are compared with what they show, so a window that moves
  // redraws only the cells that differ.
  const int rows = shown_rows();
  top_ = std::max(1, screen.row() - rows + 1);
  bool hidden = false;
  for (int r = 1; r <= rows; ++r) {
    const auto& cells = screen.row_cells(top_ + r - 1);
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
  move_to(screen.row() - top_ + 1, std::min(screen.col(), Screen::cols));
  if (hidden) out_.append("\x1b[?25h");
  drawn_version_ = screen.version();
}

void TerminalView::present(const Screen& screen) {
  if (finished_) return;
  const bool resized = follow_size();
  if (!resized && (narrow() || (shown_valid_ && screen.version() == drawn_version_))) return;
  if (!narrow()) draw(screen);
  out_.flush();
}

void TerminalView::finish(Screen& screen) noexcept {
  if (finished_) return;
  try {
    follow_size();
    // Too narrow: the notice stays, and the shell goes on below it.
    int target = size_.rows + 1;
    if (!narrow()) {
      draw(screen);
      // The shell goes on below what the program left on the screen.
      target = last_used_row(screen) + 1;
      const int cursor_row = screen.col() > 1 ? screen.row() + 1 : screen.row();
      if (cursor_row > target) target = cursor_row;
      target -= top_ - 1;
    }
    out_.append(end_sequence);
    const int rows = narrow() ? size_.rows : shown_rows();
    if (target <= rows) {
      row_ = 0;
      move_to(target, 1);
    } else {
      move_to(rows, 1);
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
