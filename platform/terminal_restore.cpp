/*
 * Keeps the one process-wide State that signal handlers reach: the fds to restore, the saved
 * termios, the removal slots, and the resize and caught-signal flags. Every register call
 * installs, once, handlers for six signals plus an atexit hook. On a signal, restore_now writes
 * the reset sequence and puts back the input mode, and remove_now unlinks armed paths. The handler
 * then resets the default action and raises the signal again.
 */
#include "platform/terminal_restore.h"

#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <unistd.h>

#include <atomic>

namespace platform::terminal_restore {
namespace {

// A slot is claimed before its path is copied in and armed only after, so
// the handler never reads a half-written path.
enum SlotState : int { slot_free, slot_filling, slot_armed };

struct Removal {
  std::atomic<int> state{slot_free};
  char path[PATH_MAX]{};
};
// The handler loads this atomic, so a lock-free type keeps any lock out of signal context.
static_assert(std::atomic<int>::is_always_lock_free, "the handler reads it");

struct State {
  volatile std::sig_atomic_t output_fd = -1;
  volatile std::sig_atomic_t input_fd = -1;
  volatile std::sig_atomic_t resized = 0;
  termios saved{};
  Removal removals[removal_slots];
  std::atomic<bool> installed{false};
  std::atomic<bool> watching{false};
  volatile std::sig_atomic_t caught_signal = 0;
};

State& state() {
  static State s;
  return s;
}

void restore_now() {
  State& s = state();
  // The fd is read once, then set to -1, so a later call from atexit or another signal does not
  // write the sequence twice.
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

void remove_now() {
  for (Removal& r : state().removals) {
    // Slots still filling are skipped, so only complete paths are unlinked.
    if (r.state.load() == slot_armed) ::unlink(r.path);
  }
}

extern "C" void on_signal(int sig) {
  restore_now();
  remove_now();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

extern "C" void restore_at_exit() { restore_now(); }

extern "C" void on_resize(int) { state().resized = 1; }

void install() {
  State& s = state();
  // exchange makes installation happen once, however many register or add calls arrive.
  if (s.installed.exchange(true)) return;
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
  // Covers a normal return from main and std::exit, where no signal handler runs.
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
  // input_fd is cleared before the termios copy and set only after it, so a handler arriving
  // mid-copy skips the restore instead of using half-written settings.
  s.input_fd = -1;
  s.saved = saved;
  s.input_fd = fd;
}

void unregister_input() { state().input_fd = -1; }

void watch_resizes() {
  State& s = state();
  if (s.watching.exchange(true)) return;
  struct sigaction action {};
  action.sa_handler = on_resize;
  // Reads and writes carry on; poll is never restarted, so a waiting
  // keyboard still wakes up.
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGWINCH, &action, nullptr);
}

bool take_resize() {
  State& s = state();
  if (!s.resized) return false;
  // Several size changes before a call collapse into one true.
  s.resized = 0;
  return true;
}

int add_removal(const char* path) {
  const std::size_t length = std::strlen(path);
  // Room must remain for the terminating null, because the memcpy below copies length + 1 bytes.
  if (length >= PATH_MAX) return -1;
  install();
  Removal* removals = state().removals;
  for (int slot = 0; slot < removal_slots; ++slot) {
    int expected = slot_free;
    // The compare-exchange claims the slot only if it is free, so two callers never share a slot.
    if (!removals[slot].state.compare_exchange_strong(expected, slot_filling)) continue;
    std::memcpy(removals[slot].path, path, length + 1);
    removals[slot].state.store(slot_armed);
    return slot;
  }
  return -1;
}

void drop_removal(int slot) {
  // An out-of-range slot, such as -1, is ignored.
  if (slot >= 0 && slot < removal_slots) state().removals[slot].state.store(slot_free);
}

volatile std::sig_atomic_t& caught_signal() { return state().caught_signal; }

}  // namespace platform::terminal_restore
