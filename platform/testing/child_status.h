#pragma once
// Tests only: runs a piece of a test in a child process, for what must end
// or be signalled without taking the test program with it.

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

namespace platform::testing {

// The wait status of a child that ran `body` and then `_exit(0)`; -1 when
// no child could be made or waited for.
inline int status_of_child(const std::function<void()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    body();
    ::_exit(0);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
  return status;
}

// A child that is killed and waited for when the test lets go of it, so a
// test that stops early leaves no process behind.
class KilledAtEnd {
 public:
  explicit KilledAtEnd(pid_t pid) : pid_(pid) {}
  ~KilledAtEnd() { kill_now(); }
  KilledAtEnd(const KilledAtEnd&) = delete;
  KilledAtEnd& operator=(const KilledAtEnd&) = delete;

  pid_t pid() const { return pid_; }
  void kill_now() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_;
};

}  // namespace platform::testing
