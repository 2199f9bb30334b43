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
#include "platform/keyboard.h"
#include "platform/terminal_keyboard.h"
#include "platform/terminal_restore.h"
#include "platform/terminal_view.h"
#include "platform/testing/pty_session.h"
#include "platform/transcript_view.h"

namespace platform {
namespace {

using testing::Session;

// Puts a TerminalView and a TerminalKeyboard on the same descriptor, so the screen and the raw
// keys share the one pty the child was given.
std::unique_ptr<Console> terminal_console(int fd) {
  return std::make_unique<Console>(std::make_unique<TerminalView>(fd),
                                   std::make_unique<TerminalKeyboard>(fd));
}

// TerminalView::draw sends this cursor-show sequence after a redraw that hid the cursor. Waiting
// for it means the first screen is drawn before any key is typed.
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
  // The literal is split because a hex escape takes every hex digit after it, so "\x7fc" would be
  // one out-of-range escape. DEL erases the 'b', giving the line "ac". The escape sequence after
  // the first CR must come back as key_function, and the last CR as key_enter.
  s.type(
      "ab\x7f"
      "c\r\x1b[A\r");
  s.finish();
  ASSERT_TRUE(WIFEXITED(s.status));
  EXPECT_EQ(WEXITSTATUS(s.status), 0);
  EXPECT_TRUE(s.cooked());
  // TerminalView's end sequence, which resets attributes, turns autowrap back on and shows the
  // cursor.
  EXPECT_NE(s.output.find("\x1b[0m\x1b[?7h\x1b[?25h"), std::string::npos);
}

TEST(TerminalSessionTest, SignalsAndExitPutTheTerminalBack) {
  struct Case {
    const char* name;
    std::function<void()> end;
    bool signalled;
    int code;
  };
  // Two cases end by signal, so the wait status must report the signal; one ends by exit, so it
  // must report code 3.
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
      // Each end stops the child before `return 9`; a status of 9 would show the end had no
      // effect.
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
    // If the sequence held no '\r', find would give npos and substr would keep the whole string.
    EXPECT_NE(s.output.find(sent.substr(0, sent.find('\r'))), std::string::npos) << c.name;
  }
}

TEST(TerminalSessionTest, QuestionsShowOnTheTerminalWhenTheScreenGoesToAFile) {
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  auto ask = [](Console& console) {
    console.screen().write("SETTINGS");
    console.screen().newline();
    console.screen().write("Callsign of BBS ? ");
    const std::string call = console.read_line();
    console.screen().write("Hit any key");
    console.read_key();
    console.screen().write("DONE.");
    return call;
  };
  Session s([&](int fd) {
    ::close(pipe_fds[0]);
    // Keys come from the pty and the screen's output goes into the pipe; exit code 2 tells a
    // failed redirect apart from a wrong answer (1).
    if (::dup2(fd, STDIN_FILENO) < 0 || ::dup2(fd, STDERR_FILENO) < 0 ||
        ::dup2(pipe_fds[1], STDOUT_FILENO) < 0)
      return 2;
    ::close(pipe_fds[1]);
    auto console = Console::open_standard();
    return ask(*console) == "N0CALL" ? 0 : 1;
  });
  ::close(pipe_fds[1]);
  ASSERT_TRUE(s.started());
  s.read_until("Callsign of BBS ? ");
  // The DEL removes the 'X', so the line read is "N0CALL".
  s.type("N0CAX\x7fLL\r");
  s.read_until("Hit any key");
  s.type("q");
  s.finish();
  std::string transcript;
  char buf[4096];
  // This read ends at end of file only once every write end is closed: the parent's was closed
  // above, and the child's stdout closes when the child exits.
  for (ssize_t n; (n = ::read(pipe_fds[0], buf, sizeof buf)) > 0;)
    transcript.append(buf, static_cast<std::size_t>(n));
  ::close(pipe_fds[0]);

  ASSERT_TRUE(WIFEXITED(s.status));
  EXPECT_EQ(WEXITSTATUS(s.status), 0);
  EXPECT_TRUE(s.cooked());
  // The question's row up to the cursor, then the line editor's echo.
  EXPECT_NE(s.output.find("Callsign of BBS ? N0CAX\b \bLL\r"), std::string::npos) << s.output;
  EXPECT_NE(s.output.find("Hit any key\r"), std::string::npos) << s.output;
  EXPECT_EQ(s.output.find("SETTINGS"), std::string::npos);  // not a question
  EXPECT_EQ(s.output.find('\x1b'), std::string::npos);      // no screen drawn there
  // Standard output holds the transcript that piped answers give.
  int expected_fds[2];
  ASSERT_EQ(::pipe(expected_fds), 0);
  {
    // The same questions, answered from piped input, give the transcript the pty run must match.
    // The second line supplies the key press.
    Console piped(std::make_unique<TranscriptView>(expected_fds[1]),
                  std::make_unique<PipedKeyboard>(std::string("N0CALL\nq\n")));
    ask(piped);
  }
  ::close(expected_fds[1]);
  std::string expected;
  for (ssize_t n; (n = ::read(expected_fds[0], buf, sizeof buf)) > 0;)
    expected.append(buf, static_cast<std::size_t>(n));
  ::close(expected_fds[0]);
  // Checks the reference run got through every question before the two transcripts are compared.
  EXPECT_TRUE(expected.ends_with("DONE.\n")) << expected;
  EXPECT_EQ(transcript, expected);
}

}  // namespace
}  // namespace platform
