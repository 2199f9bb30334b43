/*
 * Exercises OutputFile, InputFile and Printer against real files in a temporary folder that SetUp
 * empties for each test and TearDown removes. The tests cover replacing and appending, writes
 * larger than 65536 bytes staying in order, and open failures mapped to the operator's messages
 * with their errno. They also cover a full disk reported through /dev/full, reads in chunks after
 * a move, and the printer's first-output open and per-line flush.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "platform/printer.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name joins the process id and the test's name, so tests in parallel processes,
    // and different tests in one process, get different folders.
    dir_ = fs::temp_directory_path() /
           ("platform_files_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Removing first clears anything left by an earlier run with the same process id and test
    // name.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Reads in binary so CR LF pairs come back exactly as written.
  static std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  fs::path dir_;
};

TEST_F(FilesTest, OutputFileReplacesAppendsAndKeepsLargeWritesInOrder) {
  const fs::path p = dir_ / "OUT.TXT";
  {
    OutputFile f(p);
    f.write("old contents\r\n");
    f.close();
  }
  std::string big;
  for (int i = 0; i < 30000; ++i) big += std::to_string(i) + "\r\n";
  // The data must be larger than 65536 bytes, so it cannot go out as one 64 KiB piece; 30000
  // numbered lines are enough for that.
  ASSERT_GT(big.size(), 65536u);
  {
    OutputFile f(p, OutputFile::Mode::replace);
    f.write("a");
    f.write(big);
    f.write("z");
    f.close();
    EXPECT_FALSE(f.is_open());
  }
  EXPECT_EQ(contents(p), "a" + big + "z");
  {
    // append_existing adds to the file that is there instead of replacing it.
    OutputFile f(p, OutputFile::Mode::append_existing);
    f.write("more");
  }  // the destructor writes what is left
  // "more" reaches the file only through the destructor, since close was never called.
  EXPECT_EQ(contents(p), "a" + big + "zmore");

  // Mode append makes a missing file, whereas append_existing on a missing file fails below with
  // "File not found".
  OutputFile fresh(dir_ / "NEW.TXT", OutputFile::Mode::append);
  fresh.write("x");
  fresh.close();
  EXPECT_EQ(contents(dir_ / "NEW.TXT"), "x");
}

TEST_F(FilesTest, OpenFailuresCarryTheOperatorsMessageAndErrno) {
  fs::create_directory(dir_ / "FOLDER");
  struct Case {
    fs::path path;
    OutputFile::Mode mode;
    std::string message;
    int error_number;
  };
  // A missing parent folder gives "Path not found" in either mode, a missing file under
  // append_existing gives "File not found", and a folder as target gives "Permission denied" while
  // errno stays EISDIR.
  const Case cases[] = {
      {dir_ / "NOWHERE" / "X.TXT", OutputFile::Mode::replace, "Path not found", ENOENT},
      {dir_ / "MISSING.KV", OutputFile::Mode::append_existing, "File not found", ENOENT},
      {dir_ / "NOWHERE" / "X.KV", OutputFile::Mode::append_existing, "Path not found", ENOENT},
      {dir_ / "FOLDER", OutputFile::Mode::replace, "Permission denied", EISDIR},
  };
  for (const Case& c : cases) {
    try {
      OutputFile f(c.path, c.mode);
      ADD_FAILURE() << c.path << " opened";
    } catch (const FileError& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.path;
      EXPECT_EQ(e.error_number, c.error_number) << c.path;
    }
  }
}

TEST_F(FilesTest, FullDiskIsReportedAtTheWriteThatFindsIt) {
  const fs::path p = dir_ / "FULL.TXT";
  // /dev/full opens normally but fails every write with ENOSPC, so a symlink to it behaves as a
  // full disk.
  fs::create_symlink("/dev/full", p);
  OutputFile f(p);
  // This short write is only buffered, so nothing fails yet; the failure is expected at close.
  f.write("fits in the buffer");
  try {
    f.close();
    ADD_FAILURE() << "close succeeded on a full disk";
  } catch (const FileError& e) {
    EXPECT_STREQ(e.what(), "Disk full");
    EXPECT_EQ(e.error_number, ENOSPC);
  }
  OutputFile g(p);
  // With 131072 bytes the test expects write itself to throw, not a later close.
  EXPECT_THROW(g.write(std::string(1 << 17, 'x')), FileError);
}

TEST_F(FilesTest, InputFileReadsInChunksAndRefusesFolders) {
  const fs::path p = dir_ / "LOG.KV";
  std::string data;
  for (int i = 0; i < 5000; ++i) data += "line " + std::to_string(i) + "\r\n";
  {
    OutputFile f(p);
    f.write(data);
    f.close();
  }
  auto in = InputFile::open(p);
  ASSERT_TRUE(in.has_value());
  // Reading from the moved-to object checks that a move carries the open file along.
  InputFile moved = std::move(*in);
  std::string got;
  char buf[4096];
  // Reads 4096 bytes at a time until read returns 0.
  for (std::size_t n; (n = moved.read(buf, sizeof buf)) > 0;) got.append(buf, n);
  EXPECT_EQ(got, data);
  // Once the end is reached, further reads keep returning 0.
  EXPECT_EQ(moved.read(buf, sizeof buf), 0u);

  int err = 0;
  EXPECT_FALSE(InputFile::open(dir_ / "NOPE.KV", &err).has_value());
  EXPECT_EQ(err, ENOENT);
  // A folder is refused at open, with EISDIR in err.
  EXPECT_FALSE(InputFile::open(dir_, &err).has_value());
  EXPECT_EQ(err, EISDIR);
}

TEST_F(FilesTest, PrinterAppendsAndFlushesEveryLine) {
  const fs::path p = dir_ / "LPT1";
  {
    OutputFile f(p);
    f.write("earlier job\r\n");
  }
  Printer printer(p);
  printer.write("LOG FILE ERRORS");
  printer.write("\r\n");
  // line_done flushes, so the line is in the file while the printer is still alive.
  printer.line_done();
  // On paper already, while the run goes on.
  EXPECT_EQ(contents(p), "earlier job\r\nLOG FILE ERRORS\r\n");
  // The form feed is left unflushed for the destructor.
  printer.write("\f");
}

TEST_F(FilesTest, PrinterFailuresUseTheDeviceMessages) {
  fs::create_directory(dir_ / "LPT1");
  // Failures to open the printer surface as Failure carrying the device's message.
  Printer folder(dir_ / "LPT1");
  try {
    folder.write("x");
    ADD_FAILURE() << "a folder took printer output";
  } catch (const Failure& e) {
    EXPECT_STREQ(e.what(), "Device unavailable");
  }

  fs::create_symlink("/dev/full", dir_ / "FULL");
  Printer full(dir_ / "FULL");
  full.write("line\r\n");
  try {
    full.line_done();
    ADD_FAILURE() << "a full device took the line";
  } catch (const Failure& e) {
    EXPECT_STREQ(e.what(), "Device I/O error");
  }
}

TEST_F(FilesTest, PrinterIsOpenedOnlyByItsFirstOutput) {
  const fs::path p = dir_ / "LPT1";
  { Printer unused(p); }
  // A printer that never wrote never created its file.
  EXPECT_FALSE(fs::exists(p));
}

}  // namespace
}  // namespace platform
