// Signals caught into a flag for a while; the flag is part of the handlers'
// fixed state in terminal_restore.cpp.
#include "platform/signal_catch.h"

#include "platform/terminal_restore.h"

namespace platform {
namespace {

constexpr int caught_signals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void note_signal(int sig) { terminal_restore::caught_signal() = sig; }

}  // namespace

SignalCatch::SignalCatch() {
  terminal_restore::caught_signal() = 0;
  struct sigaction action {};
  action.sa_handler = note_signal;
  sigemptyset(&action.sa_mask);
  // The step goes on until it looks at the flag: no call of it may fail
  // with EINTR meanwhile.
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < count; ++i) {
    ::sigaction(caught_signals[i], nullptr, &previous_[i]);
    if (previous_[i].sa_handler == SIG_IGN) continue;
    ::sigaction(caught_signals[i], &action, nullptr);
  }
}

SignalCatch::~SignalCatch() {
  for (int i = 0; i < count; ++i) ::sigaction(caught_signals[i], &previous_[i], nullptr);
}

int SignalCatch::caught() const { return terminal_restore::caught_signal(); }

}  // namespace platform
