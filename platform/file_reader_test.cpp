// Reading files: chunks, the end, identity, and refused opens.
#include "platform/file_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/testing/program_run.h"

namespace platform {
namespace {

using platform::testing::write_file;
using TempDir = platform::testing::TempFolder;

// 5000 lines are far more than the 4096-byte buffer, so reading takes many calls; the moved-to
// reader owns the descriptor and reads everything.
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
  // A read after the end goes on returning 0.
  EXPECT_EQ(moved.read(buf, sizeof buf), 0u);
}

TEST(FileReader, RefusesMissingFilesAndFolders) {
  TempDir dir;
  struct Case {
    std::filesystem::path path;
    int error_number;
  };
  // A missing file fails in open with ENOENT; a folder opens but is refused with EISDIR.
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

// The reader's id stays with the open file under its new name, a new file at the old name has
// another id, and a missing name has none.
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

// A slice reads what lies in its range now, by position: the size as the
// file is, the reading position untouched, a range past the end short.
TEST(FileReader, SlicesReadTheirRangeAsTheFileGrows) {
  TempDir dir;
  write_file(dir / "LOG.KV", "0123456789");
  FileReader reader(dir / "LOG.KV");
  EXPECT_EQ(reader.size(), 10u);
  const auto all_of = [](ByteSource& source) {
    std::string got;
    // A 3-byte buffer makes each slice take several reads.
    char buf[3];
    for (std::size_t n; (n = source.read(buf, sizeof buf)) > 0;) got.append(buf, n);
    return got;
  };
  struct Case {
    std::uint64_t from, to;
    const char* bytes;
  };
  // Cases: the whole file, a middle range, a range past the end cut to "89", a range starting past
  // the end, and an empty range.
  for (const Case& c : {Case{0, 10, "0123456789"}, Case{2, 5, "234"}, Case{8, 20, "89"},
                        Case{12, 20, ""}, Case{4, 4, ""}}) {
    FileSlice slice(reader, c.from, c.to);
    EXPECT_EQ(all_of(slice), c.bytes) << c.from << "-" << c.to;
  }
  {
    // The append goes through another descriptor, as another process adding to the file would.
    std::FILE* f = std::fopen((dir / "LOG.KV").c_str(), "ab");
    ASSERT_NE(f, nullptr);
    std::fputs("ABC", f);
    std::fclose(f);
  }
  EXPECT_EQ(reader.size(), 13u);
  // The size is read again, so a slice made now reaches the bytes added after the reader was
  // opened.
  FileSlice grown(reader, 8, 100);
  EXPECT_EQ(all_of(grown), "89ABC");
  // The slices read by position, so the reader's own reading position is still at 0.
  EXPECT_EQ(all_of(reader), "0123456789ABC") << "the slices moved the reading position";
}

}  // namespace
}  // namespace platform
