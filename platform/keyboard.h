#pragma once
// Where keys come from: the raw terminal (platform/terminal_keyboard.h) or
// one answer per input line from a pipe, a file or a test script.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Console;

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // A line, shown on the console's screen as it is typed, then the line end.
  // Throws InputEnded.
  virtual std::string read_line(Console& console) = 0;
  // One key, not shown. Throws InputEnded.
  virtual int read_key(Console& console) = 0;
  virtual void discard_typeahead() {}
};

// Every read takes one whole input line, ended by LF or CR LF; a last line
// without a line end counts too.
class PipedKeyboard final : public Keyboard {
 public:
  explicit PipedKeyboard(int fd) : fd_(fd) {}  // read in large pieces; not owned
  explicit PipedKeyboard(std::string script) : buffer_(std::move(script)) {}

  // The whole line is the answer; it shows on the screen as if typed.
  std::string read_line(Console& console) override;
  // The first byte of the line (the rest is dropped), key_enter for an empty
  // line; nothing is shown.
  int read_key(Console& console) override;
  // Each line is a deliberate answer, so none is thrown away here.
  void discard_typeahead() override {}

 private:
  std::string_view next_line();  // throws InputEnded
  bool fill();

  int fd_ = -1;
  bool at_end_ = false;
  std::string buffer_;
  std::size_t pos_ = 0;
};

}  // namespace platform
