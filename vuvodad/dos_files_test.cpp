/*
 * Checks that errno values map to DOS numbers and that the stop message has the right form. It
 * also checks the number each failed open, create or delete stops with. The last two tests show
 * that create replaces a file, append adds to it, and only whole lines reach the disk. In a forked
 * child, a file size limit makes the disk run out partway through a write.
 */
#include "vuvodad/dos_files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/testing/program_run.h"

namespace vuvodad {
namespace {

using ScratchFolder = platform::testing::TempFolder;

// Gives the code of the RuntimeStop that the operation throws, or 0 when it returns; other
// exceptions pass through.
int stop_code(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const RuntimeStop& stop) {
    return stop.code;
  }
  return 0;
}

TEST(DosFiles, ErrorNumbersFromHostErrors) {
  // EACCES, EPERM, EISDIR and EROFS are not named in dos_error_for, so they show that the default
  // is 5.
  const std::pair<int, int> cases[] = {
      {ENOENT, 2}, {ENOTDIR, 3}, {ENAMETOOLONG, 3}, {ELOOP, 3},    {EACCES, 5}, {EPERM, 5},
      {EISDIR, 5}, {EROFS, 5},   {ENOSPC, 101},     {EDQUOT, 101}, {EIO, 101},  {EFBIG, 101},
  };
  for (const auto& [host, dos] : cases) EXPECT_EQ(dos_error_for(host), dos) << host;
}

TEST(DosFiles, StopMessage) {
  EXPECT_EQ(runtime_error_message(2, "open of A:\\VESKA\\AL"),
            "Runtime error 002 at open of A:\\VESKA\\AL.");
  EXPECT_EQ(runtime_error_message(101, "write to A:\\HLOOKUP.KV"),
            "Runtime error 101 at write to A:\\HLOOKUP.KV.");
  const RuntimeStop stop(3, "x");
  EXPECT_STREQ(stop.what(), "Runtime error 003 at x.");
}

TEST(DosFiles, FailedOperationsStopWithTheirNumber) {
  ScratchFolder folder;
  // VESKA is a folder and VESKA/AL a file, so a path through AL fails with ENOTDIR (3).
  folder.write("VESKA/AL", "AL\r\n");
  const auto& root = folder.path();
  struct Case {
    const char* what;
    std::function<void()> operation;
    int code;
  };
  // Creating in a missing folder gives 2 and not 3, because open reports ENOENT for a missing
  // parent folder.
  const Case cases[] = {
      {"open a missing file", [&] { InFile(root / "VESKA/XX", "X"); }, 2},
      {"open below a file", [&] { InFile(root / "VESKA/AL/XX", "X"); }, 3},
      {"open a folder", [&] { InFile(root / "VESKA", "X"); }, 5},
      {"append to a missing file",
       [&] { OutFile(root / "NEW", "X", OutFile::Mode::append_existing); }, 2},
      {"create in a missing folder",
       [&] { OutFile(root / "NONE/NEW", "X", OutFile::Mode::create); }, 2},
      {"create over a folder", [&] { OutFile(root / "VESKA", "X", OutFile::Mode::create); }, 5},
      {"delete a missing file", [&] { delete_file(root / "FILE.DAT", "X"); }, 2},
      {"open an existing file", [&] { InFile(root / "VESKA/AL", "X"); }, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(stop_code(c.operation), c.code) << c.what;
}

TEST(DosFiles, CreateReplacesAppendAddsAndOnlyWholeLinesReachTheDisk) {
  ScratchFolder folder;
  // The old contents are there to show that create truncates the file.
  folder.write("OUT", "old contents\r\n");
  {
    OutFile out(folder.path() / "OUT", "OUT", OutFile::Mode::create);
    out.write("one\r\n");
    out.line_done();
    out.close();
  }
  EXPECT_EQ(folder.read("OUT"), "one\r\n");
  {
    OutFile out(folder.path() / "OUT", "OUT", OutFile::Mode::append_existing);
    out.write("two\r\n");
    out.line_done();
    out.flush();
    EXPECT_EQ(folder.read("OUT"), "one\r\ntwo\r\n");
    // The block ends with "thr" written but no line_done, so the destructor's flush writes nothing
    // and the file keeps two lines.
    out.write("thr");  // the stop comes before the line is done
  }
  EXPECT_EQ(folder.read("OUT"), "one\r\ntwo\r\n");
}

TEST(DosFiles, FullDiskKeepsTheWholeLinesAndStopsWith101) {
  ScratchFolder folder;
  const auto path = folder.path() / "OUT";
  // A file size limit stands in for a full disk; set in a child process only.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Ignoring SIGXFSZ makes a write past the limit fail with EFBIG (101) instead of killing the
    // child.
    std::signal(SIGXFSZ, SIG_IGN);
    // Each line is 8 bytes, so all 40 are flushed by close. The first write stores 25 bytes and
    // the next one fails. whole is 24, so the file is truncated to three lines.
    const rlimit limit{25, 25};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // Stays 0 if nothing stops, so any exit other than 101 fails the test; _exit then carries the
    // code to the parent.
    int code = 0;
    try {
      OutFile out(path, "OUT", OutFile::Mode::create);
      for (int i = 0; i < 5; ++i) {
        out.write("line " + std::to_string(i) + "\r\n");
        out.line_done();
      }
      out.close();
    } catch (const RuntimeStop& stop) {
      code = stop.code;
    }
    ::_exit(code);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 101);
  // The file size limit was set only in the child, so the parent can still read the file.
  EXPECT_EQ(folder.read("OUT"), "line 0\r\nline 1\r\nline 2\r\n");
}

}  // namespace
}  // namespace vuvodad
