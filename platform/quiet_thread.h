#pragma once
// A thread that takes none of the process's signals: they stay with the
// main thread, whose handlers restore the terminal and clean up.

#include <pthread.h>

#include <csignal>
#include <thread>
#include <utility>

namespace platform {

// The new thread inherits the mask in force while it is made.
template <class F>
std::thread start_quiet_thread(F&& f) {
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old);
  std::thread thread;
  try {
    thread = std::thread(std::forward<F>(f));
  } catch (...) {
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    throw;
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return thread;
}

}  // namespace platform
