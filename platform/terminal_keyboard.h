#pragma once
// The keyboard of a terminal in raw mode: keys arrive one by one without
// echo; Ctrl-C still interrupts (the terminal is restored on the way out).
// While it waits, the console keeps its view up to date (a resized window).

#include <array>
#include <cstddef>
#include <string_view>
#include <termios.h>

#include "platform/keyboard.h"
#include "platform/screen.h"

namespace platform {

class TerminalKeyboard final : public Keyboard {
 public:
  // The longest line the editor takes; further printable keys are ignored.
  static constexpr std::size_t max_line = 255;

  // Switches fd to raw mode; not owned. With an `echo_fd`, each question and
  // what is typed are also written there: the terminal of an operator whose
  // screen goes to a file.
  explicit TerminalKeyboard(int fd, int echo_fd = -1);
  ~TerminalKeyboard() override;  // restores the saved mode
  TerminalKeyboard(const TerminalKeyboard&) = delete;
  TerminalKeyboard& operator=(const TerminalKeyboard&) = delete;

  std::string read_line(Console& console) override;
  int read_key(Console& console) override;
  void discard_typeahead() override;

 private:
  void wait_for_key(Console& console);
  int next_key();
  int next_byte();
  bool byte_ready(int wait_ms);
  void echo_question(const Screen& screen);
  void echo(std::string_view bytes);

  int fd_;
  int echo_fd_;
  bool raw_ = false;
  termios saved_{};
  std::array<char, 512> buffer_{};
  std::size_t pos_ = 0;
  std::size_t filled_ = 0;
};

// Line editing on the screen model, shared by the terminal keyboard and its
// tests: feeds one key; returns true when the key ended the line.
bool edit_line(std::string& line, int key, Screen& screen, std::size_t max_length);

}  // namespace platform
