#pragma once
// Tests only: a child process on a fresh pseudo-terminal, its screen read
// from the master side, keys typed there, the window resized there.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace platform::testing {

struct Session {
  int master = -1;
  int slave = -1;
  pid_t child = -1;
  std::string output;
  int status = 0;

  // `body` runs in the child with the terminal's descriptor; a window of
  // cols x rows when given, else one the terminal does not know the size of.
  explicit Session(const std::function<int(int)>& body, int cols = 0, int rows = 0) {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return;
    slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    if (slave < 0) return;
    if (cols > 0) set_size(cols, rows);
    child = ::fork();
    if (child == 0) {
      ::close(master);
      ::_exit(body(slave));
    }
  }
  ~Session() {
    if (slave >= 0) ::close(slave);
    if (master >= 0) ::close(master);
  }
  bool started() const { return child > 0; }

  // Reads what the child drew until `marker` shows up (or the child ends).
  void read_until(const std::string& marker) {
    while (output.find(marker) == std::string::npos) {
      pollfd p{master, POLLIN, 0};
      if (::poll(&p, 1, 10000) <= 0) return;
      char buf[4096];
      const ssize_t n = ::read(master, buf, sizeof buf);
      if (n <= 0) return;
      output.append(buf, static_cast<std::size_t>(n));
    }
  }
  // Reads what the child draws in the next `ms` milliseconds.
  void read_for(int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (auto now = std::chrono::steady_clock::now(); now < until;
         now = std::chrono::steady_clock::now()) {
      pollfd p{master, POLLIN, 0};
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now);
      if (::poll(&p, 1, static_cast<int>(left.count()) + 1) <= 0) continue;
      char buf[4096];
      const ssize_t n = ::read(master, buf, sizeof buf);
      if (n <= 0) return;
      output.append(buf, static_cast<std::size_t>(n));
    }
  }
  void type(const std::string& keys) {
    ASSERT_EQ(::write(master, keys.data(), keys.size()), ssize_t(keys.size()));
  }
  void finish() {
    // Drain while waiting so a full pty buffer cannot hold the child up.
    for (;;) {
      if (::waitpid(child, &status, WNOHANG) == child) break;
      pollfd p{master, POLLIN, 0};
      if (::poll(&p, 1, 50) > 0) {
        char buf[4096];
        const ssize_t n = ::read(master, buf, sizeof buf);
        if (n > 0) output.append(buf, static_cast<std::size_t>(n));
      }
    }
    for (;;) {  // what is left
      pollfd p{master, POLLIN, 0};
      char buf[4096];
      if (::poll(&p, 1, 0) <= 0) break;
      const ssize_t n = ::read(master, buf, sizeof buf);
      if (n <= 0) break;
      output.append(buf, static_cast<std::size_t>(n));
    }
  }
  // As a terminal emulator does: the new size, then SIGWINCH to the child
  // (which has no controlling terminal to get it from).
  void set_size(int cols, int rows) const {
    winsize w{};
    w.ws_col = static_cast<unsigned short>(cols);
    w.ws_row = static_cast<unsigned short>(rows);
    ::ioctl(master, TIOCSWINSZ, &w);
  }
  void resize(int cols, int rows) const {
    set_size(cols, rows);
    ::kill(child, SIGWINCH);
  }
  bool cooked() const {
    termios t{};
    ::tcgetattr(slave, &t);
    return (t.c_lflag & ICANON) && (t.c_lflag & ECHO);
  }
};

}  // namespace platform::testing
