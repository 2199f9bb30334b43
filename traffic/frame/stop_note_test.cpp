// Location notes name the file a stop concerns, whatever the phase says.
#include "traffic/frame/stop_note.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace traffic {
namespace {

TEST(StopNote, AFileErrorNamesItsFileByRoleAndName) {
  // The log is given with a folder, while the report is a bare name. This shows the two matching
  // rules: the report matches "./TRAFFIC.806" by file name, and the log matches only "LOGS/LOG.KV"
  // in full.
  const StopFiles files{"LOGS/LOG.KV", "TRAFFIC.806"};
  struct Case {
    bool device;  // the printer's error rather than a file's
    int error_number;
    platform::FileOp op;
    const char* path;
    std::string note;
  };
  // The two device cases differ only by operation. Append counts as opening and gives the folder
  // message; write gives the room message.
  const Case cases[] = {
      {true, EROFS, platform::FileOp::append, "LPT1",
       ": the printer file LPT1 cannot be opened in this folder; answer Y to Suppress Printer "
       "Output, or run where LPT1 can be written"},
      {true, ENOSPC, platform::FileOp::write, "LPT1",
       " while writing the printer file LPT1; answer Y to Suppress Printer Output, or run where "
       "LPT1 has room"},
      {false, ENOSPC, platform::FileOp::create, "TRAFFIC.DAT",
       " while writing the settings file TRAFFIC.DAT; make room and run again"},
      {false, EIO, platform::FileOp::read, "LOGS/LOG.KV", " while reading the log LOGS/LOG.KV"},
      {false, EACCES, platform::FileOp::create, "./TRAFFIC.806",
       " while writing the report file TRAFFIC.806; fix its permissions and run again"},
      {false, ENOSPC, platform::FileOp::write, "./TRAFFIC.806.json",
       " while writing the data file TRAFFIC.806.json; make room and run again"},
      {false, EIO, platform::FileOp::write, "./TRAFFIC.806.html",
       " while writing the web page TRAFFIC.806.html"},
      // Not one of the run's own files: its name as the error gives it.
      {false, EIO, platform::FileOp::rename, "elsewhere", " while renaming elsewhere"},
  };
  // Device and file errors are built as their own types, so file_note's dynamic_cast sees the real
  // class.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    if (c.device) {
      EXPECT_EQ(file_note(platform::DeviceError(c.error_number, c.op, c.path), files), c.note);
    } else {
      EXPECT_EQ(file_note(platform::FileError(c.error_number, c.op, c.path), files), c.note);
    }
  }
}

// Each phase note names its file from files or from the settings file name, and the settings note
// adds what the operator should do.
TEST(StopNote, AStopWithoutAFileNamesThePhasesFile) {
  const StopFiles files{"LOG.KV", "TRAFFIC.806"};
  EXPECT_EQ(phase_note(RunPhase::settings, files),
            " in the settings file TRAFFIC.DAT; correct or delete it and run again");
  EXPECT_EQ(phase_note(RunPhase::reading, files), " while reading the log LOG.KV");
  EXPECT_EQ(phase_note(RunPhase::report, files),
            " in the report stage, for the report file TRAFFIC.806");
  EXPECT_EQ(phase_note(RunPhase::removal, files), " while removing the month from the log LOG.KV");
}

}  // namespace
}  // namespace traffic
