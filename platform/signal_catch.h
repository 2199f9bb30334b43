#pragma once
// While a SignalCatch lives, SIGINT, SIGTERM and SIGHUP only raise a flag
// instead of ending the process, so that a step which must not be left
// half done can notice, undo itself and stop; the handlers in place before
// (see terminal_restore.h) come back when it ends.

#include <csignal>

namespace platform {

class SignalCatch {
 public:
  // One at a time. A signal the parent told us to ignore stays ignored.
  SignalCatch();
  ~SignalCatch();
  SignalCatch(const SignalCatch&) = delete;
  SignalCatch& operator=(const SignalCatch&) = delete;

  // The last signal caught since the start, 0 for none; one load, cheap
  // enough for a copy loop.
  int caught() const;

 private:
  static constexpr int count = 3;
  struct sigaction previous_[count] {};
};

}  // namespace platform
