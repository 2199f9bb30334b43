// Files registered for removal are gone when a signal ends the process, and
// the process still dies by that signal.
#include "platform/signal_cleanup.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include "platform/testing/child_status.h"
#include <memory>
#include <string>
#include <vector>

#include "platform/file_error.h"
#include "platform/terminal_restore.h"
#include "platform/testing/program_run.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using platform::testing::TempFolder;

using platform::testing::status_of_child;

TEST(SignalCleanup, RegisteredFilesGoWithTheSignalThatKillsTheProcess) {
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    const TempFolder folder;
    folder.write("KEPT.new", "half\r\n");
    folder.write("DROPPED.new", "done with\r\n");
    folder.write("LATER.new", "registered after a change of folder\r\n");
    // Three files are registered in the child. DROPPED's registration ends before the signal, so
    // its file must survive.
    const int status = status_of_child([&] {
      const RemovedOnSignal kept(folder.path() / "KEPT.new");
      { const RemovedOnSignal dropped(folder.path() / "DROPPED.new"); }
      // A relative name stays the file it named when registered.
      if (::chdir(folder.path().c_str()) != 0) ::_exit(3);
      // The relative name is made absolute against the folder current at registration; the
      // chdir("/") after it must not change which file is unlinked.
      const RemovedOnSignal later("LATER.new");
      if (::chdir("/") != 0) ::_exit(3);
      ::raise(sig);
    });
    // The handler unlinks, then restores the default action and raises again, so the child still
    // dies by the same signal.
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), sig);
    EXPECT_FALSE(folder.exists("KEPT.new"));
    EXPECT_FALSE(folder.exists("LATER.new"));
    EXPECT_EQ(folder.read("DROPPED.new"), "done with\r\n");
  }
}

TEST(SignalCleanup, TooManyFilesIsAnErrorUntilOneIsDropped) {
  const TempFolder folder;
  std::vector<std::unique_ptr<RemovedOnSignal>> held;
  int error_number = 0;
  // Tries one more registration than there are slots and stops at the first error, so some attempt
  // must fail with EMFILE.
  for (int i = 0; i <= terminal_restore::removal_slots && error_number == 0; ++i) {
    try {
      held.push_back(std::make_unique<RemovedOnSignal>(folder.path() / std::to_string(i)));
    } catch (const FileError& error) {
      error_number = error.error_number;
    }
  }
  EXPECT_EQ(error_number, EMFILE);
  ASSERT_FALSE(held.empty());
  // Destroying the last held object frees its slot, so the next registration succeeds.
  held.pop_back();
  EXPECT_NO_THROW(RemovedOnSignal again(folder.path() / "AGAIN"));
}

}  // namespace
}  // namespace platform
