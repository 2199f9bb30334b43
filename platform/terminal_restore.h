#pragma once
// Puts the terminal back when the program ends any way at all: normal exit,
// std::exit, Ctrl-C, SIGTERM, hang-up, abort. The views and the keyboard
// register what they changed; the signal handlers only use what is
// async-signal-safe (write, tcsetattr, unlink) and then re-raise the signal.
// The same handlers remove unfinished files (see signal_cleanup.h).
//
// This is the one piece of process-wide state: a signal handler has no
// other way to reach it.

#include <termios.h>

#include <csignal>

namespace platform::terminal_restore {

// The fixed sequence written on a signal: cancel a half-written sequence,
// default attributes, autowrap and cursor on, cursor below the 25 rows.
inline constexpr char signal_sequence[] = "\x18\x1b[0m\x1b[?7h\x1b[?25h\x1b[25;1H\r\n";

void register_output(int fd);
void unregister_output();
void register_input(int fd, const termios& saved);
void unregister_input();

// Window size changes: the handler only notes one (and, by interrupting a
// poll, wakes a keyboard wait); the view reads the new size itself.
void watch_resizes();
// True once after each size change since the last call.
bool take_resize();

// Files unlinked should a signal end the process. add_removal returns a
// slot for drop_removal, or -1 when the path is too long or no slot is free.
inline constexpr int removal_slots = 8;
int add_removal(const char* path);
void drop_removal(int slot);

// The signal a SignalCatch caught (signal_catch.h); 0 while none.
volatile std::sig_atomic_t& caught_signal();

}  // namespace platform::terminal_restore
