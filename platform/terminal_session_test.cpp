// The terminal pieces on a real pseudo-terminal, in a child process: raw
// keys in, the terminal put back however the child ends.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "platform/console.h"
#include "platform/terminal_keyboard.h"
#include "platform/terminal_restore.h"
#include "platform/terminal_view.h"

namespace platform {
namespace {

struct Session {
  int master = -1;
  int slave = -1;
  pid_t child = -1;
  std::string output;
  int status = 0;

  explicit Session(const std::function<int(int)>& body) {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return;
    slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    if (slave < 0) return;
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
  bool cooked() const {
    termios t{};
    ::tcgetattr(slave, &t);
    return (t.c_lflag & ICANON) && (t.c_lflag & ECHO);
  }
};

std::unique_ptr<Console> terminal_console(int fd) {
  return std::make_unique<Console>(std::make_unique<TerminalView>(fd),
                                   std::make_unique<TerminalKeyboard>(fd));
}

const std::string end_of_first_picture = "\x1b[?25h";

TEST(TerminalSessionTest, RawKeysMakeALineAndAKeyThenTheTerminalIsCooked) {
  Session s([](int fd) {
    auto console = terminal_console(fd);
    const std::string line = console->read_line();
    const int key = console->read_key();
    const int enter = console->read_key();
    return line == "ac" && key == key_function && enter == key_enter ? 0 : 1;
  });
  ASSERT_TRUE(s.started());
  s.read_until(end_of_first_picture);
  s.type(
      "ab\x7f"
      "c\r\x1b[A\r");
  s.finish();
  ASSERT_TRUE(WIFEXITED(s.status));
  EXPECT_EQ(WEXITSTATUS(s.status), 0);
  EXPECT_TRUE(s.cooked());
  EXPECT_NE(s.output.find("\x1b[0m\x1b[?7h\x1b[?25h"), std::string::npos);
}

TEST(TerminalSessionTest, SignalsAndExitPutTheTerminalBack) {
  struct Case {
    const char* name;
    std::function<void()> end;
    bool signalled;
    int code;
  };
  const Case cases[] = {
      {"SIGTERM", [] { ::raise(SIGTERM); }, true, SIGTERM},
      {"SIGINT", [] { ::raise(SIGINT); }, true, SIGINT},
      {"exit", [] { std::exit(3); }, false, 3},
  };
  for (const Case& c : cases) {
    Session s([&c](int fd) {
      auto console = terminal_console(fd);
      console->screen().write("busy");
      console->present();
      c.end();
      return 9;
    });
    ASSERT_TRUE(s.started());
    s.finish();
    if (c.signalled) {
      ASSERT_TRUE(WIFSIGNALED(s.status)) << c.name;
      EXPECT_EQ(WTERMSIG(s.status), c.code) << c.name;
    } else {
      ASSERT_TRUE(WIFEXITED(s.status)) << c.name;
      EXPECT_EQ(WEXITSTATUS(s.status), c.code) << c.name;
    }
    EXPECT_TRUE(s.cooked()) << c.name;
    // The terminal turns the sequence's line end into CR CR LF; the rest is as sent.
    const std::string sent = terminal_restore::signal_sequence;
    EXPECT_NE(s.output.find(sent.substr(0, sent.find('\r'))), std::string::npos) << c.name;
  }
}

}  // namespace
}  // namespace platform
