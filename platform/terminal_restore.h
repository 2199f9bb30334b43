#pragma once
// Puts the terminal back when the program ends any way at all: normal exit,
// std::exit, Ctrl-C, SIGTERM, hang-up, abort. The views and the keyboard
// register what they changed; the signal handlers only use what is
// async-signal-safe (write, tcsetattr) and then re-raise the signal.
//
// This is the one piece of process-wide state: a signal handler has no
// other way to reach it.

#include <termios.h>

namespace platform::terminal_restore {

// The fixed sequence written on a signal: cancel a half-written sequence,
// default attributes, autowrap and cursor on, cursor below the 25 rows.
inline constexpr char signal_sequence[] = "\x18\x1b[0m\x1b[?7h\x1b[?25h\x1b[25;1H\r\n";

void register_output(int fd);
void unregister_output();
void register_input(int fd, const termios& saved);
void unregister_input();

}  // namespace platform::terminal_restore
