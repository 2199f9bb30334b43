// The writer's ways of opening, its buffering, and what a failure leaves.
#include "platform/file_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/testing/crash_states.h"
#include "platform/testing/full_disk.h"
#include "platform/testing/program_run.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using Mode = FileWriter::Mode;
using platform::testing::read_file;
using platform::testing::write_file;
using TempDir = platform::testing::TempFolder;

// The errno a failing step throws with, or 0.
int error_of(const auto& step) {
  // Only FileError is caught: any other exception leaves the test, and a step that returns
  // normally counts as 0.
  try {
    step();
  } catch (const FileError& error) {
    return error.error_number;
  }
  return 0;
}

// Sorted so the comparison does not depend on the order in which the directory iterator yields
// entries; a temporary left by an atomic replace would show here as a second name.
std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FileWriter, ReplacesAppendsAndKeepsLargeWritesInOrder) {
  TempDir dir;
  const fs::path p = dir.path() / "OUT.TXT";
  // The old contents are longer than what replaces them, so any bytes that replace failed to
  // truncate would show in the comparison.
  write_file(p, std::string(100000, 'o'));
  std::string big;
  // The lines total 198890 bytes, more than the default 64 KiB buffer.
  for (int i = 0; i < 30000; ++i) big += std::to_string(i) + "\r\n";
  ASSERT_GT(big.size(), std::size_t{1} << 16);
  {
    FileWriter f(p, Mode::replace);
    f.write("a");
    // 1 + 198890 exceeds the capacity, so put flushes the buffered "a" first and then writes the
    // big string straight out, which keeps the order a, big, z.
    f.write(big);
    f.write("z");
    f.close();
    EXPECT_FALSE(f.is_open());
  }
  EXPECT_EQ(read_file(p), "a" + big + "z");
  {
    FileWriter f(p, Mode::append_existing);
    // append_existing adds at the end; the block ends without close(), and write_on_drop's default
    // makes the destructor flush "more".
    f.write("more");
  }  // dropped: it writes what is left
  EXPECT_EQ(read_file(p), "a" + big + "zmore");

  // Mode::append creates the missing file.
  FileWriter fresh(dir.path() / "NEW.TXT", Mode::append);
  fresh.write("x");
  fresh.close();
  EXPECT_EQ(read_file(dir.path() / "NEW.TXT"), "x");
}

TEST(FileWriter, WriteLineAcrossBufferRefillsAndLinesLongerThanTheBuffer) {
  TempDir dir;
  const std::string long_line(200, 'x');
  {
    FileWriter file(dir / "OUT", Mode::replace, WriterOptions{}.buffered(64));
    // With a 64-byte buffer, 11 bytes plus CR LF take 13 bytes, and the empty line brings the
    // total to 15.
    file.write_line("880601 0001");
    file.write_line("");
    // 15 + 202 exceeds 64, so the buffer is flushed; 202 still exceeds 64, so the text goes out
    // directly and only its CR LF stays buffered.
    file.write_line(long_line);
    // With 2 bytes held, 2 + 60 + 2 = 64 fills the buffer exactly without a flush; "last" (6
    // bytes) then triggers one.
    file.write_line(std::string(60, 'y'));  // does not fit behind what is buffered
    file.write_line("last");
    file.close();
  }
  EXPECT_EQ(read_file(dir / "OUT"),
            "880601 0001\r\n\r\n" + long_line + "\r\n" + std::string(60, 'y') + "\r\nlast\r\n");
}

TEST(FileWriter, OpenFailuresCarryTheirErrnoOpAndPath) {
  TempDir dir;
  fs::create_directory(dir.path() / "FOLDER");
  write_file(dir / "HERE", "someone else's lines\r\n");
  struct Case {
    fs::path path;
    Mode mode;
    int error_number;
    FileOp op;
  };
  // The expected FileOp follows open_op: append for the two appending modes, create for every
  // other mode; replace_atomically fails while creating its temporary beside the target.
  const Case cases[] = {
      {dir.path() / "NOWHERE" / "X.TXT", Mode::replace, ENOENT, FileOp::create},
      {dir.path() / "MISSING.KV", Mode::append_existing, ENOENT, FileOp::append},
      {dir.path() / "FOLDER", Mode::replace, EISDIR, FileOp::create},
      {dir.path() / "FOLDER", Mode::append, EISDIR, FileOp::append},
      {dir.path() / "HERE", Mode::create_new, EEXIST, FileOp::create},
      {dir.path() / "NOWHERE" / "X.TXT", Mode::replace_atomically, ENOENT, FileOp::create},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      FileWriter f(c.path, c.mode);
      ADD_FAILURE() << "opened";
    } catch (const FileError& e) {
      EXPECT_EQ(e.error_number, c.error_number);
      EXPECT_EQ(e.op, c.op);
      EXPECT_EQ(e.path, c.path);
    }
  }
  // The create_new refusal leaves the existing file as it was.
  EXPECT_EQ(read_file(dir / "HERE"), "someone else's lines\r\n");
}

TEST(FileWriter, ReplaceRefusesTheFileItMustSpareBeforeChangingAByte) {
  TempDir dir;
  write_file(dir / "LOG.BAK", "the whole old log\r\n");
  // Both names now refer to one file, so either name matches the id to spare.
  ASSERT_EQ(::link((dir / "LOG.BAK").c_str(), (dir / "LOG.806").c_str()), 0);
  const auto backup = file_id(dir / "LOG.BAK");
  ASSERT_TRUE(backup.has_value());

  for (const char* name : {"LOG.806", "LOG.BAK"}) {
    // The constructor compares the fstat id with spare before any ftruncate, so the shared file is
    // refused with EEXIST while it still holds all its bytes.
    EXPECT_EQ(
        error_of([&] { FileWriter(dir / name, Mode::replace, WriterOptions{}.sparing(backup)); }),
        EEXIST)
        << name;
  }
  EXPECT_EQ(read_file(dir / "LOG.BAK"), "the whole old log\r\n");

  // Another file of that name is emptied as usual.
  write_file(dir / "LOG.807", std::string(5000, 'o'));
  FileWriter other(dir / "LOG.807", Mode::replace, WriterOptions{}.sparing(backup));
  other.write_line("new");
  other.close();
  EXPECT_EQ(read_file(dir / "LOG.807"), "new\r\n");
}

TEST(FileWriter, AFullDiskIsReportedByTheWriteOrTheClose) {
  if (!testing::have_dev_full()) GTEST_SKIP() << "no /dev/full here";
  TempDir dir;
  // The file is not regular, so replace skips the truncate, and every write fails with ENOSPC.
  testing::link_to_full_device(dir.path() / "LOG.806");
  // A small buffer fails on a write, a big one only when closing.
  for (const std::size_t buffer : {std::size_t{64}, std::size_t{1} << 20}) {
    SCOPED_TRACE(buffer);
    try {
      FileWriter file(dir / "LOG.806", Mode::replace, WriterOptions{}.buffered(buffer));
      // Each line takes 23 bytes; with 64 bytes the third line (46 + 23 > 64) flushes and fails,
      // while 1 MiB holds all 230 bytes until close flushes them.
      for (int i = 0; i < 10; ++i) file.write_line("880601 0001 some text");
      file.close();
      ADD_FAILURE() << "a full disk took the lines";
    } catch (const FileError& e) {
      EXPECT_EQ(e.error_number, ENOSPC);
      EXPECT_EQ(e.op, FileOp::write);
      EXPECT_STREQ(e.what(),
                   ("write of " + (dir / "LOG.806") + ": No space left on device").c_str());
    }
  }
  FileWriter big(dir / "LOG.806", Mode::replace);
  // 131072 bytes exceed the default buffer, so the write goes out straight away and fails there,
  // not at close.
  EXPECT_EQ(error_of([&] { big.write(std::string(1 << 17, 'x')); }), ENOSPC);
}

TEST(FileWriter, WholeLinesCreateReplacesAppendAddsAndAnUnfinishedLineIsDropped) {
  TempDir dir;
  write_file(dir / "OUT", "old contents\r\n");
  const WriterOptions whole = WriterOptions{}.in_whole_lines();
  {
    FileWriter out(dir / "OUT", Mode::replace, whole);
    out.write("one\r\n");
    out.line_done();
    out.write("unfinished");
    // "unfinished" has no line_done after it, so close writes only up to the last line end and
    // drops the rest.
    out.close();
  }
  EXPECT_EQ(read_file(dir / "OUT"), "one\r\n");
  {
    // Appending starts on_disk_ and whole_on_disk_ at the file's size, so the earlier line counts
    // as whole.
    FileWriter out(dir / "OUT", Mode::append_existing, whole);
    out.write("two\r\n");
    out.line_done();
    out.flush();
    EXPECT_EQ(read_file(dir / "OUT"), "one\r\ntwo\r\n");
    out.write("thr");  // the run stops before the line is done
  }
  EXPECT_EQ(read_file(dir / "OUT"), "one\r\ntwo\r\n");
  {
    // A line longer than the buffer goes out in pieces and is taken back
    // when it is never finished.
    FileWriter out(dir / "OUT", Mode::append_existing,
                   WriterOptions{}.in_whole_lines().buffered(64));
    // The 102 bytes go out directly; line_done then records an end at buffer offset 0.
    out.write(std::string(100, 'a') + "\r\n");
    out.line_done();
    // The next flush writes nothing but moves whole_on_disk_ to the end of the a line; the b run
    // goes out directly, and close's cut_unfinished_line truncates it away.
    out.write(std::string(100, 'b'));
    out.close();
  }
  EXPECT_EQ(read_file(dir / "OUT"), "one\r\ntwo\r\n" + std::string(100, 'a') + "\r\n");
  // Opening a directory for writing fails before the regular-file check.
  EXPECT_EQ(error_of([&] { FileWriter(dir.path(), Mode::append, whole); }), EISDIR);
  // /dev/null opens, but it is not a regular file, so whole-line mode refuses it with EINVAL.
  EXPECT_EQ(error_of([&] { FileWriter("/dev/null", Mode::append, whole); }), EINVAL);
}

TEST(FileWriter, WholeLinesOnAFullDiskKeepTheLinesThatFitAndCutTheRest) {
  TempDir dir;
  const fs::path path = dir.path() / "OUT";
  // Five lines of 8 bytes against room for 25: three whole lines fit.
  const int error_number = testing::run_with_file_size_limit(25, [&] {
    try {
      FileWriter out(path, Mode::replace, WriterOptions{}.in_whole_lines());
      for (int i = 0; i < 5; ++i) {
        out.write("line " + std::to_string(i) + "\r\n");
        out.line_done();
      }
      out.close();
    } catch (const FileError& e) {
      return e.error_number;
    }
    return 0;
  });
  EXPECT_EQ(error_number, EFBIG);
  EXPECT_EQ(read_file(path), "line 0\r\nline 1\r\nline 2\r\n");
}

TEST(FileWriter, AtomicReplaceRenamesOverTheOldFileOnlyWhenComplete) {
  TempDir dir;
  const fs::path path = dir.path() / "TRAFFIC.DAT";
  write_file(path, "old\r\n");
  // A mode other than the default, to show that the new file copies it through fchmod.
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  {
    FileWriter out(path, Mode::replace_atomically);
    out.write("new\r\n");
    out.flush();
    EXPECT_EQ(read_file(path), "old\r\n");  // until the commit
    // The target and its temporary.
    EXPECT_EQ(names_in(dir.path()).size(), 2u);
    out.close();
  }
  EXPECT_EQ(read_file(path), "new\r\n");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"TRAFFIC.DAT"});
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);

  // Without an old file there is simply a new one.
  FileWriter fresh(dir.path() / "HLOOKUP.KV", Mode::replace_atomically);
  fresh.write("x");
  fresh.close();
  EXPECT_EQ(read_file(dir.path() / "HLOOKUP.KV"), "x");
}

TEST(FileWriter, AtomicReplaceAbandonedOrFailedLeavesTheOldFileAndNoTemporary) {
  TempDir dir;
  const fs::path path = dir.path() / "TRAFFIC.DAT";
  write_file(path, "old\r\n");
  {
    // The destructor does not flush when a temporary exists; abandon unlinks the temporary, and
    // the old file is never touched.
    FileWriter out(path, Mode::replace_atomically);
    out.write(std::string(1 << 17, 'x'));
  }  // dropped without close()
  EXPECT_EQ(read_file(path), "old\r\n");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"TRAFFIC.DAT"});

  // 131072 bytes go out directly and fail with EFBIG; unwinding runs the destructor, which removes
  // the temporary.
  const int error_number = testing::run_with_file_size_limit(100, [&] {
    try {
      FileWriter out(path, Mode::replace_atomically);
      out.write(std::string(1 << 17, 'x'));
      out.close();
    } catch (const FileError& e) {
      return e.error_number;
    }
    return 0;
  });
  EXPECT_EQ(error_number, EFBIG);
  EXPECT_EQ(read_file(path), "old\r\n");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"TRAFFIC.DAT"});
}

TEST(FileWriter, AtomicReplaceEndedBySignalLeavesTheOldFileAndNoTemporary) {
  TempDir dir;
  const fs::path path = dir.path() / "TRAFFIC.DAT";
  write_file(path, "old\r\n");
  // The child has to die from the signal itself; the constructor registered the temporary with
  // temp_on_signal_, and the parent checks that only the old file remains.
  const pid_t child = ::fork();
  if (child == 0) {
    FileWriter out(path, Mode::replace_atomically);
    out.write("new\r\n");
    out.flush();
    ::raise(SIGTERM);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_EQ(read_file(path), "old\r\n");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"TRAFFIC.DAT"});
}

TEST(FileWriter, DroppedWithoutWriteOnDropLosesWhatItHolds) {
  TempDir dir;
  {
    // The destructor skips the flush, but replace has already created the file, so it exists and
    // is empty.
    FileWriter out(dir / "LOG.806", Mode::replace, WriterOptions{}.lost_on_drop());
    out.write_line("buffered only");
  }
  EXPECT_EQ(read_file(dir / "LOG.806"), "");
}

// Code that must survive a crash writes through a Disk, and a test records
// it there: every byte and sync of the writer must pass through it.
TEST(FileWriter, EveryWriteSyncAndNamingGoesThroughItsDisk) {
  TempDir dir;
  std::string big;
  // The 468890 bytes exceed write_run's 64 KiB threshold, so the run goes straight to the disk
  // after the buffered "a".
  for (int i = 0; i < 40000; ++i) big += "line " + std::to_string(i) + "\r\n";
  platform::testing::RecordingDisk disk(dir.path());
  {
    FileWriter plain(dir.path() / "A.TXT", Mode::create_new,
                     WriterOptions{}.through(disk).buffered(4096).written_back());
    plain.write("a");
    plain.write_run(big);
    plain.write_line("z");
    plain.sync();
    plain.close();
  }
  using Kind = platform::testing::DiskOp::Kind;
  std::string written;
  std::vector<Kind> kinds;
  for (const auto& op : disk.ops()) {
    // Runs of the same kind collapse into one entry, so the expected list means one create, then
    // only writes, then one sync.
    if (kinds.empty() || kinds.back() != op.kind) kinds.push_back(op.kind);
    // Only writes to the file named by the first recorded operation, the create, are gathered.
    if (op.kind == Kind::write && op.file == disk.ops().front().file) written += op.bytes;
  }
  EXPECT_EQ(written, "a" + big + "z\r\n");
  EXPECT_EQ(read_file(dir.path() / "A.TXT"), written);
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::create, Kind::write, Kind::sync}));
}

TEST(FileWriter, RemoveFile) {
  TempDir dir;
  write_file(dir / "FILE.DAT", "AL\r\n");
  remove_file(dir / "FILE.DAT");
  EXPECT_FALSE(fs::exists(dir / "FILE.DAT"));
  // A second removal finds no file.
  EXPECT_EQ(error_of([&] { remove_file(dir / "FILE.DAT"); }), ENOENT);
}

}  // namespace
}  // namespace platform
