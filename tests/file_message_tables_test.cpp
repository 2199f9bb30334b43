// Both programs tell the operator the same thing for each file failure.
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/file_error.h"
#include "platform/testing/program_run.h"
#include "traffic/text/file_messages.h"
#include "vuvodad/dos_errors.h"

namespace {

using platform::FileError;
using platform::FileOp;

// Each row pairs an errno and operation with the text traffic shows and the DOS error number
// vuvodad returns; the operation counts too, as EIO gives 101 on write but 100 on read.
TEST(FileMessageTables, TrafficAndVuvodadAgreeOnEachErrno) {
  platform::testing::TempFolder dir;
  // The folder exists but LOG.KV is never made, so ENOENT here reads as a missing file (2); the
  // missing-folder case below turns the same errno into a missing path (3).
  const std::filesystem::path file = dir.path() / "LOG.KV";
  struct Case {
    int error_number;
    FileOp op;
    const char* traffic;
    int dos;
  };
  const Case cases[] = {
      {ENOENT, FileOp::open, "File not found", 2},
      {ENOTDIR, FileOp::open, "Path not found", 3},
      {ENAMETOOLONG, FileOp::create, "Path not found", 3},
      {ELOOP, FileOp::open, "Path not found", 3},
      {EACCES, FileOp::create, "Permission denied", 5},
      {EPERM, FileOp::open, "Permission denied", 5},
      {EROFS, FileOp::create, "Permission denied", 5},
      {EISDIR, FileOp::open, "Permission denied", 5},
      {ENOSPC, FileOp::write, "Disk full", 101},
      {EDQUOT, FileOp::write, "Disk full", 101},
      {EFBIG, FileOp::write, "Disk full", 101},
      {ENOSPC, FileOp::create, "Disk full", 101},
      {EIO, FileOp::write, "Device I/O error", 101},
      {EIO, FileOp::read, "Device I/O error", 100},
  };
  for (const Case& c : cases) {
    const FileError error(c.error_number, c.op, file);
    // Streaming what() lets a failing row name its own errno and operation.
    EXPECT_EQ(traffic::file_message(error), c.traffic) << error.what();
    EXPECT_EQ(vuvodad::dos_error_for(error), c.dos) << error.what();
  }
  // A folder missing on the way is a path for both.
  const FileError deep(ENOENT, FileOp::create, dir.path() / "NOWHERE" / "LOG.KV");
  EXPECT_EQ(traffic::file_message(deep), "Path not found");
  EXPECT_EQ(vuvodad::dos_error_for(deep), 3);
}

// These errnos are checked through the errno-and-name overload of file_message, with traffic only.
TEST(FileMessageTables, TrafficWordsTheRestAndThePrinter) {
  const std::pair<int, const char*> cases[] = {
      {EEXIST, "File already exists"}, {ENOTEMPTY, "File already exists"},
      {EXDEV, "Rename across disks"},  {EINVAL, "Bad file name"},
      {ETXTBSY, "Permission denied"},  {EBADF, "Bad file descriptor"},
  };
  for (const auto& [error_number, message] : cases) {
    EXPECT_EQ(traffic::file_message(error_number, "LOG.KV"), message) << error_number;
  }
  // A device error is worded apart from file errors: ENOSPC on LPT1 is a device I/O error, not a
  // full disk.
  EXPECT_EQ(traffic::file_message(platform::DeviceError(EISDIR, FileOp::append, "LPT1")),
            "Device unavailable");
  EXPECT_EQ(traffic::file_message(platform::DeviceError(ENOSPC, FileOp::write, "LPT1")),
            "Device I/O error");
}

}  // namespace
