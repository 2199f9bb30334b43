/*
 * Tests LineFile on real files in a temporary folder: CR LF endings across buffer refills,
 * emptying on replace, refusal of a spared file under either of its names, EEXIST for new_only,
 * and a full disk as ENOSPC. fault_of turns a thrown FileFault into its errno, or 0 when the
 * action returns normally.
 */
#include "traffic/prune/line_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

#include "traffic/prune/file_fault.h"
#include "platform/testing/program_run.h"

namespace traffic::prune {
namespace {

using platform::testing::read_file;
using TempDir = platform::testing::TempFolder;
using platform::testing::write_file;

int fault_of(const auto& action) {
  try {
    action();
  } catch (const FileFault& fault) {
    return fault.error_number;
  }
  return 0;
}

TEST(LineFile, WritesEveryLineWithCrLfAcrossBufferRefills) {
  TempDir dir;
  const std::string long_line(200, 'x');  // longer than the whole buffer
  {
    LineFile file(dir / "OUT", LineFile::Create::replace, nullptr, 64);
    file.write_line("880601 0001");
    file.write_line("");
    // 200 + 2 bytes exceed the 64-byte buffer: the two buffered lines are flushed, the text is
    // written directly, and only its CR LF stays in the buffer.
    file.write_line(long_line);
    file.write_line(std::string(60, 'y'));  // does not fit behind what is buffered
    file.write_line("last");
    file.close();
  }
  EXPECT_EQ(read_file(dir / "OUT"),
            "880601 0001\r\n\r\n" + long_line + "\r\n" + std::string(60, 'y') + "\r\nlast\r\n");
}

TEST(LineFile, ReplaceEmptiesALongerOldFile) {
  TempDir dir;
  // The constructor opens without O_TRUNC, so without its ftruncate the old file's remaining 4995
  // 'o' bytes would follow "new\r\n".
  write_file(dir / "LOG.806", std::string(5000, 'o'));
  LineFile file(dir / "LOG.806", LineFile::Create::replace);
  file.write_line("new");
  file.close();
  EXPECT_EQ(read_file(dir / "LOG.806"), "new\r\n");
}

TEST(LineFile, RefusesToTouchAFileItMustSpare) {
  TempDir dir;
  write_file(dir / "LOG.BAK", "the whole old log\r\n");
  // The hard link gives both names the same device and inode, so the spare check matches through
  // either name before ftruncate can touch the contents.
  ASSERT_EQ(::link((dir / "LOG.BAK").c_str(), (dir / "LOG.806").c_str()), 0);
  FileId backup;
  ASSERT_TRUE(file_id_of(dir / "LOG.BAK", backup));

  EXPECT_EQ(fault_of([&] { LineFile(dir / "LOG.806", LineFile::Create::replace, &backup); }),
            EEXIST);
  EXPECT_EQ(fault_of([&] { LineFile(dir / "LOG.BAK", LineFile::Create::replace, &backup); }),
            EEXIST);
  EXPECT_EQ(read_file(dir / "LOG.BAK"), "the whole old log\r\n");
}

TEST(LineFile, NewOnlyRefusesAnExistingName) {
  TempDir dir;
  write_file(dir / "LOG.KV", "someone else's lines\r\n");
  EXPECT_EQ(fault_of([&] { LineFile(dir / "LOG.KV", LineFile::Create::new_only); }), EEXIST);
  EXPECT_EQ(read_file(dir / "LOG.KV"), "someone else's lines\r\n");
}

TEST(LineFile, AFullDiskIsReportedByTheWriteOrTheClose) {
  TempDir dir;
  // Writes to /dev/full fail with ENOSPC; it is not a regular file, so the constructor skips
  // ftruncate. Each line is 21 + 2 = 23 bytes, so the 64-byte buffer flushes on the third line,
  // while the 1 MiB buffer holds all 230 bytes until close.
  ASSERT_EQ(::symlink("/dev/full", (dir / "LOG.806").c_str()), 0);
  // A small buffer fails on a write, a big one only when closing.
  for (const std::size_t buffer : {std::size_t{64}, std::size_t{1} << 20}) {
    SCOPED_TRACE(buffer);
    EXPECT_EQ(fault_of([&] {
                LineFile file(dir / "LOG.806", LineFile::Create::replace, nullptr, buffer);
                for (int i = 0; i < 10; ++i) file.write_line("880601 0001 some text");
                file.close();
              }),
              ENOSPC);
  }
  EXPECT_EQ(file_fault_message(ENOSPC), "Disk full");
}

}  // namespace
}  // namespace traffic::prune
