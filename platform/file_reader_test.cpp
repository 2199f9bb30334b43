// Reading files: chunks, the end, identity, and refused opens.
#include "platform/file_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/testing/program_run.h"

namespace platform {
namespace {

using platform::testing::write_file;
using TempDir = platform::testing::TempFolder;

TEST(FileReader, ReadsInChunksToTheEndAndMovesWithItsFile) {
  TempDir dir;
  std::string data;
  for (int i = 0; i < 5000; ++i) data += "line " + std::to_string(i) + "\r\n";
  write_file(dir / "LOG.KV", data);

  auto in = FileReader::try_open(dir / "LOG.KV");
  ASSERT_TRUE(in.has_value());
  FileReader moved = std::move(*in);
  std::string got;
  char buf[4096];
  for (std::size_t n; (n = moved.read(buf, sizeof buf)) > 0;) got.append(buf, n);
  EXPECT_EQ(got, data);
  EXPECT_EQ(moved.read(buf, sizeof buf), 0u);
}

TEST(FileReader, RefusesMissingFilesAndFolders) {
  TempDir dir;
  struct Case {
    std::filesystem::path path;
    int error_number;
  };
  const Case cases[] = {{dir / "NOPE.KV", ENOENT}, {dir.path(), EISDIR}};
  for (const Case& c : cases) {
    EXPECT_FALSE(FileReader::try_open(c.path).has_value()) << c.path;
    try {
      FileReader reader(c.path);
      ADD_FAILURE() << c.path << " opened";
    } catch (const FileError& e) {
      EXPECT_EQ(e.error_number, c.error_number) << c.path;
      EXPECT_EQ(e.op, FileOp::open);
      EXPECT_EQ(e.path, c.path);
    }
  }
}

TEST(FileReader, KeepsItsIdentityAcrossARename) {
  TempDir dir;
  write_file(dir / "LOG.KV", "a\r\n");
  FileReader reader(dir / "LOG.KV");
  ASSERT_EQ(::rename((dir / "LOG.KV").c_str(), (dir / "LOG.BAK").c_str()), 0);
  EXPECT_EQ(file_id(dir / "LOG.BAK"), reader.id());
  write_file(dir / "LOG.KV", "b\r\n");
  EXPECT_NE(file_id(dir / "LOG.KV"), reader.id());
  EXPECT_FALSE(file_id(dir / "NONE").has_value());
}

}  // namespace
}  // namespace platform
