// The printer: appended to, flushed per line, and its failures as a device's.
#include "platform/printer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/testing/full_disk.h"
#include "platform/testing/program_run.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using platform::testing::read_file;
using platform::testing::write_file;
using TempDir = platform::testing::TempFolder;

TEST(Printer, AppendsAndFlushesEveryLine) {
  TempDir dir;
  const fs::path p = dir.path() / "LPT1";
  // The file already holds a line, so the printer must append after it rather than replace it.
  write_file(p, "earlier job\r\n");
  {
    Printer printer(p);
    printer.write("LOG FILE ERRORS");
    printer.write("\r\n");
    printer.line_done();
    // On paper already, while the run goes on.
    EXPECT_EQ(read_file(p), "earlier job\r\nLOG FILE ERRORS\r\n");
    printer.write("\f");
  }
  // Destroying the printer wrote the unflushed form feed.
  EXPECT_EQ(read_file(p), "earlier job\r\nLOG FILE ERRORS\r\n\f");
}

TEST(Printer, FailuresAreDeviceErrorsOfOpeningOrWriting) {
  TempDir dir;
  fs::create_directory(dir.path() / "LPT1");
  Printer folder(dir.path() / "LPT1");
  try {
    folder.write("x");
    ADD_FAILURE() << "a folder took printer output";
  } catch (const DeviceError& e) {
    // A folder fails at opening, so op is append and errno EISDIR.
    EXPECT_EQ(e.op, FileOp::append);
    EXPECT_EQ(e.error_number, EISDIR);
  }

  // The rest needs /dev/full; without it the test skips after the folder check has passed.
  if (!testing::have_dev_full()) GTEST_SKIP() << "no /dev/full here";
  testing::link_to_full_device(dir.path() / "FULL");
  Printer full(dir.path() / "FULL");
  full.write("line\r\n");
  try {
    full.line_done();
    ADD_FAILURE() << "a full device took the line";
  } catch (const DeviceError& e) {
    // The full device fails only when line_done flushes, reported as op write with ENOSPC.
    EXPECT_EQ(e.op, FileOp::write);
    EXPECT_EQ(e.error_number, ENOSPC);
  }
}

TEST(Printer, IsOpenedOnlyByItsFirstOutput) {
  TempDir dir;
  { Printer unused(dir.path() / "LPT1"); }
  // With no output, the file was never created.
  EXPECT_FALSE(fs::exists(dir.path() / "LPT1"));
}

}  // namespace
}  // namespace platform
