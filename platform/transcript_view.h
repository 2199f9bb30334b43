#pragma once
// The screen as plain text for a pipe or file: every row is printed once,
// when it leaves the screen (scrolled off, cleared away, or at the end).
// No escape sequence, no control byte: other bytes than 32-126 become
// their glyphs in UTF-8.

#include <array>

#include "platform/out_stream.h"
#include "platform/view.h"

namespace platform {

class TranscriptView final : public View, private ScreenObserver {
 public:
  TranscriptView() = default;                    // kept in memory
  explicit TranscriptView(int fd) : out_(fd) {}  // written to fd (not owned)

  void attach(Screen& screen) override;
  void present(const Screen& screen) override;
  void finish(Screen& screen) noexcept override;
  std::string kept() const override { return out_.to_memory() ? out_.memory() : std::string(); }

 private:
  void row_scrolled_off(const std::array<Cell, 80>& row) override;
  void before_clear(const Screen& screen) override;
  void print_rows_in_use(const Screen& screen);
  void print_row(const std::array<Cell, 80>& row);

  OutStream out_;
};

}  // namespace platform
