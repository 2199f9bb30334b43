// DOS error numbers and locations for failed file operations.
#include "vuvodad/dos_errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "platform/file_reader.h"
#include "platform/file_writer.h"
#include "platform/testing/full_disk.h"
#include "platform/testing/program_run.h"

namespace vuvodad {
namespace {

using platform::FileOp;
using platform::FileReader;
using platform::FileWriter;
using ScratchFolder = platform::testing::TempFolder;

// Returns the stop's number, or 0 when the operation finished without a file failure.
int stop_code(const std::function<void()>& operation) {
  try {
    as_dos("X", operation);
  } catch (const RuntimeStop& stop) {
    return stop.code;
  }
  return 0;
}

TEST(DosErrors, ErrorNumbersFromHostErrors) {
  // Host error numbers are mapped through fault_of for an open: a missing file gives 2, a broken
  // or overlong path 3, refused access 5, and a full or failing disk 101.
  const std::pair<int, int> opens[] = {
      {ENOENT, 2}, {ENOTDIR, 3}, {ENAMETOOLONG, 3}, {ELOOP, 3},    {EACCES, 5}, {EPERM, 5},
      {EISDIR, 5}, {EROFS, 5},   {ENOSPC, 101},     {EDQUOT, 101}, {EIO, 101},  {EFBIG, 101},
  };
  for (const auto& [host, dos] : opens) {
    EXPECT_EQ(dos_error_for(FileOp::open, platform::fault_of(host, "AL")), dos) << host;
  }
  // Whatever the cause, a failed read is 100 and a failed write or close 101.
  EXPECT_EQ(dos_error_for(FileOp::read, platform::FileFault::access_denied), 100);
  EXPECT_EQ(dos_error_for(FileOp::write, platform::FileFault::other), 101);
  EXPECT_EQ(dos_error_for(FileOp::close, platform::FileFault::device_error), 101);
}

TEST(DosErrors, StopMessageAndLocations) {
  EXPECT_EQ(runtime_error_message(2, "open of A:\\VESKA\\AL"),
            "Runtime error 002 at open of A:\\VESKA\\AL.");
  // what() carries the same text as runtime_error_message, since it is built in the constructor.
  const RuntimeStop stop(3, "x");
  EXPECT_STREQ(stop.what(), "Runtime error 003 at x.");
  const std::pair<FileOp, const char*> cases[] = {
      {FileOp::open, "open of A:\\VESKA\\AL"},     {FileOp::create, "create of A:\\VESKA\\AL"},
      {FileOp::append, "append to A:\\VESKA\\AL"}, {FileOp::read, "read of A:\\VESKA\\AL"},
      {FileOp::write, "write to A:\\VESKA\\AL"},   {FileOp::close, "close of A:\\VESKA\\AL"},
      {FileOp::remove, "delete of A:\\VESKA\\AL"},
  };
  for (const auto& [op, location] : cases) EXPECT_EQ(dos_location(op, "A:\\VESKA\\AL"), location);
  // The host path in the error is HLOOKUP.KV, but the message names the DOS name given here.
  const RuntimeStop full =
      dos_stop(platform::FileError(ENOSPC, FileOp::write, "HLOOKUP.KV"), "A:HLOOKUP.KV");
  EXPECT_STREQ(full.what(), "Runtime error 101 at write to A:HLOOKUP.KV.");
}

// Real file operations in a scratch folder, each wrapped by stop_code; the last case must not stop
// at all.
TEST(DosErrors, FailedOperationsStopWithTheirNumber) {
  ScratchFolder folder;
  folder.write("VESKA/AL", "AL\r\n");
  const auto& root = folder.path();
  using Mode = FileWriter::Mode;
  struct Case {
    const char* what;
    std::function<void()> operation;
    int code;
  };
  const Case cases[] = {
      {"open a missing file", [&] { FileReader(root / "VESKA/XX"); }, 2},
      {"open below a file", [&] { FileReader(root / "VESKA/AL/XX"); }, 3},
      {"open a folder", [&] { FileReader(root / "VESKA"); }, 5},
      {"append to a missing file", [&] { FileWriter(root / "NEW", Mode::append_existing); }, 2},
      {"create in a missing folder", [&] { FileWriter(root / "NONE/NEW", Mode::replace); }, 3},
      {"create over a folder", [&] { FileWriter(root / "VESKA", Mode::replace); }, 5},
      {"delete a missing file", [&] { platform::remove_file(root / "FILE.DAT"); }, 2},
      {"open an existing file", [&] { FileReader(root / "VESKA/AL"); }, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(stop_code(c.operation), c.code) << c.what;
}

TEST(DosErrors, FullDiskStopsWith101) {
  ScratchFolder folder;
  const auto path = folder.path() / "OUT";
  // Each line is 8 bytes, so under a 25-byte file size limit three lines, 24 bytes, fit and the
  // fourth would pass the limit.
  const int code = platform::testing::run_with_file_size_limit(25, [&] {
    try {
      as_dos("OUT", [&] {
        FileWriter out(path, FileWriter::Mode::replace, platform::WriterOptions{}.in_whole_lines());
        for (int i = 0; i < 5; ++i) {
          out.write("line " + std::to_string(i) + "\r\n");
          out.line_done();
        }
        out.close();
      });
    } catch (const RuntimeStop& stop) {
      return stop.code;
    }
    return 0;
  });
  EXPECT_EQ(code, 101);
  // Only whole lines stay on disk: no part of the fourth line is kept, though one of its bytes
  // would still have fit.
  EXPECT_EQ(folder.read("OUT"), "line 0\r\nline 1\r\nline 2\r\n");
}

}  // namespace
}  // namespace vuvodad
