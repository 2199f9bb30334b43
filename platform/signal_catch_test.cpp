// Signals caught into the flag while a SignalCatch lives, and the earlier
// handlers back after it.
#include "platform/signal_catch.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include "platform/testing/child_status.h"

namespace platform {
namespace {

using platform::testing::status_of_child;

TEST(SignalCatch, SignalsAreCaughtWhileItLivesAndEndTheProcessAfter) {
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    // The child tells through the pipe that it lived through the signal
    // while catching; then the same signal must end it.
    const int status = status_of_child([sig, &pipe_fds] {
      ::signal(sig, SIG_DFL);
      {
        SignalCatch catching;
        if (catching.caught() != 0) ::_exit(2);
        ::raise(sig);
        if (catching.caught() != sig) ::_exit(3);
        if (::write(pipe_fds[1], "c", 1) != 1) ::_exit(4);
      }
      ::raise(sig);
      ::_exit(5);
    });
    ::close(pipe_fds[1]);
    char said = 0;
    EXPECT_EQ(::read(pipe_fds[0], &said, 1), 1);
    ::close(pipe_fds[0]);
    EXPECT_EQ(said, 'c');
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), sig);
  }
}

TEST(SignalCatch, IgnoredSignalStaysIgnoredAndOthersAreUntouched) {
  const int status = status_of_child([] {
    ::signal(SIGHUP, SIG_IGN);
    {
      SignalCatch catching;
      ::raise(SIGHUP);
      if (catching.caught() != 0) ::_exit(2);
      struct sigaction quit {};
      ::sigaction(SIGQUIT, nullptr, &quit);
      if (quit.sa_handler != SIG_DFL) ::_exit(3);
    }
    struct sigaction hup {};
    ::sigaction(SIGHUP, nullptr, &hup);
    if (hup.sa_handler != SIG_IGN) ::_exit(4);
  });
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace platform
