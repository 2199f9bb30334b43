#include "platform/terminal_restore.h"

#include <csignal>
#include <cstdlib>
#include <initializer_list>
#include <unistd.h>

namespace platform::terminal_restore {
namespace {

struct State {
  volatile std::sig_atomic_t output_fd = -1;
  volatile std::sig_atomic_t input_fd = -1;
  termios saved{};
  bool installed = false;
};

State& state() {
  static State s;
  return s;
}

void restore_now() {
  State& s = state();
  const int out = s.output_fd;
  if (out >= 0) {
    // Best effort: there is nothing left to tell if the write fails.
    [[maybe_unused]] const ssize_t n = ::write(out, signal_sequence, sizeof signal_sequence - 1);
    s.output_fd = -1;
  }
  const int in = s.input_fd;
  if (in >= 0) {
    ::tcsetattr(in, TCSANOW, &s.saved);
    s.input_fd = -1;
  }
}

extern "C" void on_signal(int sig) {
  restore_now();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

extern "C" void restore_at_exit() { restore_now(); }

void install() {
  State& s = state();
  if (s.installed) return;
  s.installed = true;
  struct sigaction action {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGABRT}) {
    struct sigaction old {};
    ::sigaction(sig, nullptr, &old);
    // A signal the parent told us to ignore stays ignored.
    if (old.sa_handler == SIG_IGN) continue;
    ::sigaction(sig, &action, nullptr);
  }
  std::atexit(restore_at_exit);
}

}  // namespace

void register_output(int fd) {
  install();
  state().output_fd = fd;
}

void unregister_output() { state().output_fd = -1; }

void register_input(int fd, const termios& saved) {
  install();
  State& s = state();
  s.input_fd = -1;
  s.saved = saved;
  s.input_fd = fd;
}

void unregister_input() { state().input_fd = -1; }

}  // namespace platform::terminal_restore
