#pragma once
// The screen model together with the keyboard and the view that shows the
// model: the terminal (drawn by difference), a plain transcript (pipe or
// file), or nothing (tests). One Console per run.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/screen.h"

namespace platform {

class Keyboard;  // platform/keyboard.h
class View;      // platform/view.h

// Key codes returned by Console::read_key besides plain bytes 0-255.
inline constexpr int key_enter = '\r';
inline constexpr int key_function = 256;  // any function, arrow or other special key

class Console {
 public:
  Console(std::unique_ptr<View> view, std::unique_ptr<Keyboard> keyboard);
  // Finishes the view (last screen stays, terminal restored). Let it run
  // before the process ends: std::exit only restores the terminal, and the
  // last screen and the end of a transcript are lost.
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Standard input and output of the process: a terminal view when stdout is
  // a terminal, else a transcript on stdout; a raw terminal keyboard when
  // stdin is a terminal (which, when only stdout is redirected, also shows
  // each question on stderr), else one answer per input line.
  static std::unique_ptr<Console> open_standard();

  // For tests: keyboard lines come from `input` (one answer per line, as a
  // pipe gives them); no view, or a transcript kept in memory.
  static std::unique_ptr<Console> scripted(std::string input);

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }

  // A line with editing; what is typed shows on the screen at the cursor;
  // Enter moves the cursor to the start of the next row. Throws InputEnded.
  std::string read_line();
  // One key without echo: a byte 0-255 (Enter is key_enter) or key_function.
  // Throws InputEnded.
  int read_key();
  // Drops keys typed ahead (used before "Hit any key to return to system").
  void discard_typeahead();

  // Cheap; call as often as you like during long work. The view redraws at
  // most about 30 times a second.
  void tick();
  // Draws now.
  void present();
  // The transcript written so far, for scripted consoles that keep one.
  std::string transcript() const;

 private:
  Screen screen_;
  std::unique_ptr<View> view_;
  std::unique_ptr<Keyboard> keyboard_;
  std::uint64_t presented_version_ = 0;
  std::chrono::steady_clock::time_point presented_at_{};
};

}  // namespace platform
