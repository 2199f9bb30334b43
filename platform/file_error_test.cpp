// The one classification of errnos, and a missing folder told from a missing file.
#include "platform/file_error.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/testing/program_run.h"

namespace platform {
namespace {

TEST(FileError, MissingFolderOnTheWayIsAPathAndDiagnosticNamesTheOperation) {
  platform::testing::TempFolder dir;
  EXPECT_EQ(fault_of(ENOENT, dir / "LOG.KV"), FileFault::file_not_found);
  EXPECT_EQ(fault_of(ENOENT, "LOG.KV"), FileFault::file_not_found);
  EXPECT_EQ(fault_of(ENOENT, dir.path() / "NOWHERE" / "LOG.KV"), FileFault::path_not_found);
  const FileError error(ENOSPC, FileOp::write, "LPT1");
  EXPECT_STREQ(error.what(), "write of LPT1: No space left on device");
  EXPECT_EQ(fault_of(error), FileFault::disk_full);
}

}  // namespace
}  // namespace platform
