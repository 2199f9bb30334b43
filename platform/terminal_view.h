#pragma once
// The screen model on a VT100/ANSI terminal: the 25 rows are drawn at the
// top of the terminal, by difference against what it already shows. The
// palette becomes ANSI colours on black; every byte is drawn as its glyph.
// A terminal with fewer rows shows the rows around the cursor; one with
// fewer than 80 columns a notice instead, until it is widened.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/out_stream.h"
#include "platform/terminal_size.h"
#include "platform/view.h"

namespace platform {

class TerminalView final : public View {
 public:
  // Draws on `fd` (not owned) and puts the terminal back at the end, also
  // on a signal.
  explicit TerminalView(int fd);
  // Keeps the bytes it would send in memory (tests), for an 80x25 terminal
  // or one of the size `size` gives.
  TerminalView();
  explicit TerminalView(SizeSource size);
  ~TerminalView() override;
  TerminalView(const TerminalView&) = delete;
  TerminalView& operator=(const TerminalView&) = delete;

  void attach(Screen& screen) override;
  void present(const Screen& screen) override;
  void finish(Screen& screen) noexcept override;
  std::string kept() const override { return out_.to_memory() ? out_.memory() : std::string(); }
  void clear_kept() { out_.clear_memory(); }

 private:
  bool narrow() const { return size_.cols < Screen::cols; }
  int shown_rows() const { return size_.rows < Screen::rows ? size_.rows : Screen::rows; }
  // True when the size changed; the terminal is then blank and nothing on
  // it is known.
  bool follow_size();
  void draw_notice();
  void draw(const Screen& screen);
  void move_to(int row, int col);
  void select_colour(int colour);

  OutStream out_;
  SizeSource size_source_;
  TerminalSize size_;
  int top_ = 1;  // the model row on the terminal's first row
  bool registered_ = false;
  bool finished_ = false;
  std::array<std::array<Cell, 80>, 25> shown_{};  // by terminal row
  bool shown_valid_ = false;
  std::uint64_t drawn_version_ = 0;
  int colour_ = -1;  // selected on the terminal; -1 unknown
  int row_ = 0;      // terminal cursor; 0 unknown
  int col_ = 0;
};

// The notice shown instead of a screen that would not fit, wrapped to
// `cols` columns.
std::vector<std::string> narrow_notice(int cols);

// The SGR sequence for a palette colour (0-15, +16 blink) on black.
std::string colour_sequence(int colour);

}  // namespace platform
