// One holder of a folder's lock at a time, in this process or another, and
// the lock goes with the holder however it ends.
#include "platform/folder_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <optional>

#include "platform/testing/child_status.h"
#include "platform/testing/program_run.h"

namespace platform {
namespace {

using State = FolderLock::State;
using TempDir = platform::testing::TempFolder;

TEST(FolderLock, OneHolderAtATime) {
  TempDir dir;
  std::optional<FolderLock> first(dir.path());
  ASSERT_EQ(first->state(), State::held);
  EXPECT_EQ(FolderLock(dir.path()).state(), State::busy);
  TempDir other;
  EXPECT_EQ(FolderLock(other.path()).state(), State::held) << "another folder is free";
  first.reset();
  EXPECT_EQ(FolderLock(dir.path()).state(), State::held);
  EXPECT_EQ(FolderLock(dir / "missing").state(), State::unsupported);
}

// A holder killed outright lets go: no lock outlives its run.
TEST(FolderLock, AKilledHolderLetsGo) {
  TempDir dir;
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  platform::testing::KilledAtEnd child(::fork());
  if (child.pid() == 0) {
    const FolderLock lock(dir.path());
    const char state = lock.state() == State::held ? 'h' : 'x';
    (void)::write(ready[1], &state, 1);
    ::pause();
    ::_exit(0);
  }
  ASSERT_GT(child.pid(), 0);
  char state = 0;
  ASSERT_EQ(::read(ready[0], &state, 1), 1);
  EXPECT_EQ(state, 'h');
  EXPECT_EQ(FolderLock(dir.path()).state(), State::busy);
  child.kill_now();
  EXPECT_EQ(FolderLock(dir.path()).state(), State::held);
  ::close(ready[0]);
  ::close(ready[1]);
}

}  // namespace
}  // namespace platform
