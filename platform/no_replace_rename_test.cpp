/*
 * Runs the same checks on rename_no_replace and on each of its three ways, through one
 * parameterised suite whose cases are named after the way. A way that returns ENOTSUP skips the
 * test. Otherwise each way must move the file to a free target, and refuse an existing target or
 * the file's own name with EEXIST. It must also return ENOENT for a missing source without leaving
 * a target, and EXDEV across file systems, with both files untouched.
 */
#include "platform/no_replace_rename.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/testing/program_run.h"

namespace platform {
namespace {

using platform::testing::path_exists;
using platform::testing::read_file;
using TempDir = platform::testing::TempFolder;
using platform::testing::write_file;

// Pairs a printable name with one of the rename functions.
struct Way {
  const char* name;
  int (*rename)(const std::string&, const std::string&);
};

const Way ways[] = {
    {"combined", rename_no_replace},
    {"atomic", rename_atomic_no_replace},
    {"link", rename_by_link},
    {"placeholder", rename_by_placeholder},
};

// gtest prints the parameter through this, so failures show the way's name instead of raw bytes.
void PrintTo(const Way& way, std::ostream* os) { *os << way.name; }

class RenameWays : public ::testing::TestWithParam<Way> {};

TEST_P(RenameWays, MovesTheFileWhenTheTargetIsFree) {
  TempDir dir;
  write_file(dir / "LOG.KV", "the log\r\n");
  const int result = GetParam().rename(dir / "LOG.KV", dir / "LOG.BAK");
  if (result == ENOTSUP) GTEST_SKIP() << "this file system cannot rename this way";
  ASSERT_EQ(result, 0);
  EXPECT_FALSE(path_exists(dir / "LOG.KV"));
  EXPECT_EQ(read_file(dir / "LOG.BAK"), "the log\r\n");
}

TEST_P(RenameWays, NeverReplacesAnExistingTarget) {
  TempDir dir;
  write_file(dir / "LOG.KV", "the log\r\n");
  write_file(dir / "LOG.BAK", "last month's backup\r\n");
  const int result = GetParam().rename(dir / "LOG.KV", dir / "LOG.BAK");
  if (result == ENOTSUP) GTEST_SKIP() << "this file system cannot rename this way";
  EXPECT_EQ(result, EEXIST);
  EXPECT_EQ(read_file(dir / "LOG.KV"), "the log\r\n");
  EXPECT_EQ(read_file(dir / "LOG.BAK"), "last month's backup\r\n");
}

TEST_P(RenameWays, RenamingAFileToItsOwnNameIsRefused) {
  TempDir dir;
  write_file(dir / "LOG.BAK", "the log\r\n");
  // Renaming a file onto its own name counts as an existing target: EEXIST, contents unchanged.
  const int result = GetParam().rename(dir / "LOG.BAK", dir / "LOG.BAK");
  if (result == ENOTSUP) GTEST_SKIP() << "this file system cannot rename this way";
  EXPECT_EQ(result, EEXIST);
  EXPECT_EQ(read_file(dir / "LOG.BAK"), "the log\r\n");
}

TEST_P(RenameWays, AMissingSourceLeavesNoTargetBehind) {
  TempDir dir;
  const int result = GetParam().rename(dir / "LOG.KV", dir / "LOG.BAK");
  if (result == ENOTSUP) GTEST_SKIP() << "this file system cannot rename this way";
  EXPECT_EQ(result, ENOENT);
  // The placeholder way creates the target before renaming, so this also checks that it unlinks
  // the placeholder when the rename fails.
  EXPECT_FALSE(path_exists(dir / "LOG.BAK"));
}

TEST_P(RenameWays, AcrossFileSystemsIsRefusedAndChangesNothing) {
  TempDir here;
  // The st_dev comparison below skips the test when /dev/shm and the temporary folder share a
  // device, since EXDEV cannot arise then.
  TempDir there("/dev/shm");
  struct stat a {
  }, b{};
  ASSERT_EQ(::stat(here.path().c_str(), &a), 0);
  ASSERT_EQ(::stat(there.path().c_str(), &b), 0);
  if (a.st_dev == b.st_dev) GTEST_SKIP() << "/tmp and /dev/shm are one file system here";
  write_file(there / "LOG.KV", "the log\r\n");
  const int result = GetParam().rename(there / "LOG.KV", here / "LOG.BAK");
  if (result == ENOTSUP) GTEST_SKIP() << "this file system cannot rename this way";
  EXPECT_EQ(result, EXDEV);
  EXPECT_EQ(read_file(there / "LOG.KV"), "the log\r\n");
  EXPECT_FALSE(path_exists(here / "LOG.BAK"));
}

// The lambda names each test after its way, for example
// EveryWay/RenameWays.MovesTheFileWhenTheTargetIsFree/link.
INSTANTIATE_TEST_SUITE_P(EveryWay, RenameWays, ::testing::ValuesIn(ways),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace platform
