// Runs that cannot finish and so stop before the first printed line,
// through the real binary: a removal with LOG.BAK or the archive in the way,
// a report file that would be the settings file or the log itself.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "traffic/frame/binary_run.h"

namespace traffic {
namespace {

namespace fs = std::filesystem;
using testing::contains;
using testing::folder_state;
using testing::TestDir;
using testing::unwrapped;

const std::string june_then_july =
    "880601 0000 BEGIN\r\n880615 1200 END\r\n880701 0000 BEGIN\r\n880702 0000 END\r\n";

std::string settings(const std::string& log, const char* remove) {
  // Printing on, so that LPT1 would show any printed line.
  return "N0CALL\r\n" + log + "\r\n" + remove + "\r\n 0 \r\n";
}

TEST(RefusalRunTest, FileInTheWayStopsTheRunBeforeAnythingIsPrintedOrWritten) {
  struct Case {
    const char* what;
    std::function<void(const TestDir&)> set_up;
    std::string shown;  // the message and its note
  };
  const auto removal_of = [](const std::string& log) {
    return [log](const TestDir& d) {
      d.write("TRAFFIC.DAT", settings("LOG.KV", "-1 "));
      d.write("LOG.KV", log);
    };
  };
  const Case cases[] = {
      {"last month's LOG.BAK still there",
       [&](const TestDir& d) {
         removal_of(june_then_july)(d);
         d.write("LOG.BAK", "last month's backup\r\n");
       },
       "File already exists: LOG.BAK, needed by the removal; nothing written; move LOG.BAK away "
       "and "
       "run again"},
      {"the archive of June ten years ago",
       [&](const TestDir& d) {
         removal_of(june_then_july)(d);
         d.write("LOG.806", "780601 0000 BEGIN\r\n");
       },
       "File already exists: LOG.806, needed by the removal; nothing written; move LOG.806 away "
       "and "
       "run again"},
      {"an archive name that is a link to nowhere",
       [&](const TestDir& d) {
         removal_of(june_then_july)(d);
         fs::create_symlink("gone", d.path() / "LOG.806");
       },
       "File already exists: LOG.806, needed by the removal; nothing written; move LOG.806 away "
       "and "
       "run again"},
      {"a report name that is the settings file",
       [&](const TestDir& d) {
         d.write("TRAFFIC.DAT", settings("LOG.KV", " 0 "));
         d.write("LOG.KV", "8DAT01 0000 END\r\n8DAT02 0000 END\r\n");
       },
       "Bad file name: report TRAFFIC.DAT is the settings file; nothing written; correct the log's "
       "first line and run again"},
      {"a report name that is the log, with the month to be removed",
       [&](const TestDir& d) {
         d.write("TRAFFIC.DAT", settings("TRAFFIC.806", "-1 "));
         d.write("TRAFFIC.806", june_then_july);
       },
       "Bad file name: report TRAFFIC.806 is the log being read; nothing written; give the log "
       "another name and run again"},
      {"a report name that is a link to the log",
       [&](const TestDir& d) {
         d.write("TRAFFIC.DAT", settings("LOG.KV", " 0 "));
         d.write("LOG.KV", june_then_july);
         fs::create_hard_link(d.path() / "LOG.KV", d.path() / "TRAFFIC.806");
       },
       "Bad file name: report TRAFFIC.806 is the log being read; nothing written; give the log "
       "another name and run again"},
      {"a report name that is a link to the settings file",
       [&](const TestDir& d) {
         d.write("TRAFFIC.DAT", settings("LOG.KV", " 0 "));
         d.write("LOG.KV", june_then_july);
         fs::create_symlink("TRAFFIC.DAT", d.path() / "TRAFFIC.806");
       },
       "Bad file name: report TRAFFIC.806 is the settings file; nothing written; correct the log's "
       "first line and run again"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestDir dir;
    c.set_up(dir);
    const auto before = folder_state(dir);
    const auto o = testing::run_traffic(dir, "\n");
    EXPECT_EQ(o.status, 1) << o.err;
    EXPECT_TRUE(contains(unwrapped(o.out), c.shown)) << o.out;
    EXPECT_TRUE(contains(o.out, "Hit any key to return to system"));
    EXPECT_FALSE(contains(o.out, "RESULTS NOW BEING")) << o.out;
    EXPECT_FALSE(contains(o.out, "MODIFYING DATA FILES"));
    // No LPT1, no report, no backup or archive: the same names, the same bytes.
    EXPECT_EQ(folder_state(dir), before);
  }
}

// Only the settings file and the log are spared: last year's report of the
// same name is replaced, as it always was.
TEST(RefusalRunTest, OlderReportOfTheSameNameIsStillReplaced) {
  TestDir dir;
  dir.write("TRAFFIC.DAT", settings("LOG.KV", " 0 "));
  dir.write("LOG.KV", june_then_july);
  dir.write("TRAFFIC.806", "ten years old\r\n");
  const auto o = testing::run_traffic(dir, "\n");
  EXPECT_EQ(o.status, 0) << o.out;
  EXPECT_TRUE(contains(o.out, "DONE."));
  EXPECT_TRUE(contains(dir.read("TRAFFIC.806"), "N0CALL"));
  EXPECT_FALSE(contains(dir.read("TRAFFIC.806"), "ten years old"));
}

}  // namespace
}  // namespace traffic
