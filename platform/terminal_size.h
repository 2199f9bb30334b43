#pragma once
// The size of the terminal window, as a view needs to know it: read from the
// terminal, or told by a test.

#include <functional>

namespace platform {

struct TerminalSize {
  int cols = 80;
  int rows = 25;
  bool operator==(const TerminalSize&) const = default;
};

// Asked at every frame, so it must be cheap.
using SizeSource = std::function<TerminalSize()>;

// The window of the terminal on `fd`: read with TIOCGWINSZ at first and
// again after each size change (SIGWINCH); 80x25 when the terminal does not
// say.
SizeSource window_size_of(int fd);

}  // namespace platform
