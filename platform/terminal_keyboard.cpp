#include "platform/terminal_keyboard.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <unistd.h>

#include "platform/console.h"
#include "platform/failure.h"
#include "platform/glyphs.h"
#include "platform/out_stream.h"
#include "platform/terminal_restore.h"

namespace platform {
namespace {

constexpr int esc = 0x1b;
// How long the rest of an escape sequence may lag behind its ESC.
constexpr int sequence_wait_ms = 30;
// A size change interrupts the wait at once; this only bounds the case of a
// signal arriving just before the wait begins.
constexpr int idle_wait_ms = 200;

}  // namespace

bool edit_line(std::string& line, int key, Screen& screen, std::size_t max_length) {
  if (key == key_enter || key == '\n') {
    screen.newline();
    return true;
  }
  if (key == 127 || key == 8) {
    if (line.empty()) return false;
    line.pop_back();
    int row = screen.row();
    int col = screen.col() - 1;
    if (col < 1) {  // the character stood at the end of the row above
      if (row == 1) return false;
      --row;
      col = Screen::cols;
    }
    screen.locate(row, col);
    screen.write(" ");
    screen.locate(row, col);
    return false;
  }
  if (key >= 32 && key <= 126 && line.size() < max_length) {
    line.push_back(static_cast<char>(key));
    screen.write(line.substr(line.size() - 1));
  }
  return false;
}

TerminalKeyboard::TerminalKeyboard(int fd, int echo_fd) : fd_(fd), echo_fd_(echo_fd) {
  if (::tcgetattr(fd_, &saved_) != 0) return;
  termios raw = saved_;
  raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP);
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
  raw.c_lflag |= ISIG;                // Ctrl-C ends the program, through the restore handler
  raw.c_cc[VSUSP] = _POSIX_VDISABLE;  // no stopping half-way with raw mode on
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  terminal_restore::register_input(fd_, saved_);
  raw_ = ::tcsetattr(fd_, TCSAFLUSH, &raw) == 0;
  if (!raw_) terminal_restore::unregister_input();
}

TerminalKeyboard::~TerminalKeyboard() {
  if (!raw_) return;
  ::tcsetattr(fd_, TCSAFLUSH, &saved_);
  terminal_restore::unregister_input();
}

int TerminalKeyboard::next_byte() {
  if (pos_ == filled_) {
    ssize_t n;
    do {
      n = ::read(fd_, buffer_.data(), buffer_.size());
    } while (n < 0 && errno == EINTR);
    if (n <= 0) throw InputEnded();
    pos_ = 0;
    filled_ = static_cast<std::size_t>(n);
  }
  return static_cast<unsigned char>(buffer_[pos_++]);
}

void TerminalKeyboard::wait_for_key(Console& console) {
  for (;;) {
    if (pos_ < filled_) return;
    pollfd p{fd_, POLLIN, 0};
    const int n = ::poll(&p, 1, idle_wait_ms);
    // An error other than a signal is left for the read to report.
    if (n > 0 || (n < 0 && errno != EINTR)) return;
    console.present();
  }
}

bool TerminalKeyboard::byte_ready(int wait_ms) {
  if (pos_ < filled_) return true;
  pollfd p{fd_, POLLIN, 0};
  return ::poll(&p, 1, wait_ms) > 0;
}

int TerminalKeyboard::next_key() {
  const int b = next_byte();
  if (b == esc) {
    if (!byte_ready(sequence_wait_ms)) return esc;  // the Esc key itself
    const int intro = next_byte();
    if (intro == '[') {
      // Parameters and intermediates up to the final byte.
      int c = next_byte();
      while (c < 0x40 || c > 0x7e) c = next_byte();
    } else if (intro == 'O') {
      next_byte();
    }
    return key_function;
  }
  if (b >= 0xc0 && b <= 0xf7) {
    // A UTF-8 character is one key that the old keyboard did not have.
    const int more = b >= 0xf0 ? 3 : b >= 0xe0 ? 2 : 1;
    for (int i = 0; i < more && byte_ready(0); ++i) next_byte();
    return key_function;
  }
  if (b == '\n') return key_enter;
  return b;
}

void TerminalKeyboard::echo(std::string_view bytes) {
  // The echo is a courtesy; the run goes on without it.
  if (echo_fd_ >= 0) write_all(echo_fd_, bytes);
}

void TerminalKeyboard::echo_question(const Screen& screen) {
  if (echo_fd_ < 0) return;
  std::string text;
  const auto& cells = screen.row_cells(screen.row());
  const int end = std::min(screen.col(), Screen::cols + 1);
  for (int c = 1; c < end; ++c) text += glyph(cells[static_cast<std::size_t>(c - 1)].ch);
  echo(text);
}

std::string TerminalKeyboard::read_line(Console& console) {
  echo_question(console.screen());
  std::string line;
  for (;;) {
    wait_for_key(console);
    const int key = next_key();
    const std::size_t before = line.size();
    const bool done = edit_line(line, key, console.screen(), max_line);
    console.present();
    if (done) {
      echo("\r\n");
      return line;
    }
    if (line.size() > before) echo(line.substr(before));
    if (line.size() < before) echo("\b \b");
  }
}

int TerminalKeyboard::read_key(Console& console) {
  echo_question(console.screen());
  wait_for_key(console);
  const int key = next_key();
  echo("\r\n");
  return key;
}

void TerminalKeyboard::discard_typeahead() {
  pos_ = filled_ = 0;
  ::tcflush(fd_, TCIFLUSH);
}

}  // namespace platform
