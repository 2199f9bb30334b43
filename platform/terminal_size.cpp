// Reads the terminal's window size only when a signal said it changed.
#include "platform/terminal_size.h"

#include <optional>
#include <sys/ioctl.h>

#include "platform/terminal_restore.h"

namespace platform {
namespace {

TerminalSize read_size(int fd) {
  winsize w{};
  // A pty nobody gave a size reports 0x0: draw the screen as always.
  if (::ioctl(fd, TIOCGWINSZ, &w) != 0 || w.ws_col == 0 || w.ws_row == 0) return {};
  return {w.ws_col, w.ws_row};
}

}  // namespace

SizeSource window_size_of(int fd) {
  terminal_restore::watch_resizes();
  return [fd, known = std::optional<TerminalSize>()]() mutable {
    if (!known || terminal_restore::take_resize()) known = read_size(fd);
    return *known;
  };
}

}  // namespace platform
