// Leases hold back another process's open() until they are let go, and are
// not to be had while another process has the file open in the way.
#include "platform/file_lease.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "platform/testing/child_status.h"
#include "platform/testing/program_run.h"
#include "platform/unique_fd.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
using TempDir = platform::testing::TempFolder;
using Kind = FileLease::Kind;

// A child that opens `path` with `flags` and then tells how long it waited
// in open() through the pipe, in milliseconds.
pid_t opener(const std::string& path, int flags, int pipe_out) {
  // The child times its own open, so the number covers only the wait inside open().
  const pid_t child = ::fork();
  if (child == 0) {
    const auto start = std::chrono::steady_clock::now();
    const int fd = ::open(path.c_str(), flags);
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - start)
                            .count();
    // -1 tells the parent that the open failed rather than how long it waited.
    const int ms = fd < 0 ? -1 : static_cast<int>(waited);
    (void)::write(pipe_out, &ms, sizeof ms);
    ::_exit(0);
  }
  return child;
}

// SIGIO is ignored for the whole test, since the kernel sends it to the lease holder when an
// opener waits, and its default would end the process.
TEST(FileLease, HoldsOpenersBackUntilLetGo) {
  TempDir dir;
  platform::testing::write_file(dir / "LOG.KV", "a\r\n");
  const IgnoredSignal breaks(SIGIO);
  struct Case {
    Kind kind;
    int holder_flags;
    int opener_flags;
    bool held_back;
  };
  const Case cases[] = {
      {Kind::read, O_RDONLY, O_WRONLY | O_APPEND, true},
      {Kind::read, O_RDONLY, O_RDONLY, false},
      {Kind::write, O_WRONLY, O_RDONLY, true},
  };
  for (const Case& c : cases) {
    // Kind times 10 plus the opener's flags gives each case its own number in a failure's trace.
    SCOPED_TRACE(static_cast<int>(c.kind) * 10 + c.opener_flags);
    const UniqueFd fd(::open((dir / "LOG.KV").c_str(), c.holder_flags | O_CLOEXEC));
    ASSERT_TRUE(fd);
    // With 0ms patience take tries once; a system without leases skips the test.
    std::optional<FileLease> lease = FileLease::take(fd.get(), c.kind, 0ms);
    if (!lease) GTEST_SKIP() << "no leases on this system";
    int waits[2];
    ASSERT_EQ(::pipe(waits), 0);
    const pid_t child = opener(dir / "LOG.KV", c.opener_flags, waits[1]);
    // 200ms gives the child time to reach open(), so waited_for can see a held-back opener.
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(lease->waited_for(), c.held_back);
    lease->release();
    int waited = -2;
    // This read waits until the child's open returns, which for a held-back opener comes only
    // after release.
    ASSERT_EQ(::read(waits[0], &waited, sizeof waited), static_cast<ssize_t>(sizeof waited));
    ::waitpid(child, nullptr, 0);
    ::close(waits[0]);
    ::close(waits[1]);
    if (c.held_back) {
      // A held-back opener waited through most of the 200ms sleep; 150 leaves room for the fork
      // and the scheduler.
      EXPECT_GE(waited, 150) << "the opener was not held back";
    } else {
      EXPECT_GE(waited, 0);
      EXPECT_LT(waited, 150) << "a reader was held back by a read lease";
    }
  }
}

// The lease taken here is let go at once, when the optional is destroyed; it only shows that
// leases work here.
TEST(FileLease, NotHadWhileAnotherProcessWritesTheFile) {
  TempDir dir;
  platform::testing::write_file(dir / "LOG.KV", "a\r\n");
  const UniqueFd reader(::open((dir / "LOG.KV").c_str(), O_RDONLY | O_CLOEXEC));
  if (!FileLease::take(reader.get(), Kind::read, 0ms)) GTEST_SKIP() << "no leases on this system";
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  platform::testing::KilledAtEnd child(::fork());
  if (child.pid() == 0) {
    // The child keeps the file open for writing until it is killed, telling the parent through the
    // pipe once it has it open.
    const int fd = ::open((dir / "LOG.KV").c_str(), O_WRONLY | O_APPEND);
    (void)::write(ready[1], "x", 1);
    ::pause();
    ::close(fd);
    ::_exit(0);
  }
  char x = 0;
  ASSERT_EQ(::read(ready[0], &x, 1), 1);
  const auto start = std::chrono::steady_clock::now();
  // With a writer holding the file open, take keeps trying for its 100ms and then gives up.
  EXPECT_FALSE(FileLease::take(reader.get(), Kind::read, 100ms));
  EXPECT_GE(std::chrono::steady_clock::now() - start, 100ms) << "gave up without patience";
  child.kill_now();
  // Once the child is gone its descriptor is closed; the 100ms of patience covers the time this
  // takes.
  EXPECT_TRUE(FileLease::take(reader.get(), Kind::read, 100ms)) << "not had once the writer left";
  ::close(ready[0]);
  ::close(ready[1]);
}

}  // namespace
}  // namespace platform
