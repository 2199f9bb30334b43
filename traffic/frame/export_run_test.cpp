// The month's exports through the real binary when their files are in the
// way: a name that is the log or the settings file stops the run before
// anything is written; a file that cannot be written stops it after the
// report, before the removal touches the log.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "traffic/frame/binary_run.h"

namespace traffic {
namespace {

namespace fs = std::filesystem;
using testing::contains;
using testing::folder_state;
using testing::TestDir;
using testing::unwrapped;

const std::string june_then_july =
    "880601 0000 BEGIN\r\n880601 0100 END\r\n880615 1200 END\r\n880701 0000 BEGIN\r\n"
    "880702 0000 END\r\n";

// The month is to be removed, so a stop that came too late would show in
// LOG.BAK, LOG.806 or a shorter log.
std::string settings_removing(const std::string& log) {
  return "N0CALL\r\n" + log + "\r\n-1 \r\n 1 \r\n";
}

TEST(ExportRunTest, ExportFileThatCannotBeWrittenStopsTheRunWithNothingRemoved) {
  struct Case {
    const char* what;
    std::function<void(const TestDir&)> in_the_way;
    std::string shown;  // the message and its note
    std::vector<std::string> written;
  };
  const Case cases[] = {
      {"the web page's name is a folder",
       [](const TestDir& d) { fs::create_directory(d.path() / "TRAFFIC.806.html"); },
       "Permission denied while writing the web page TRAFFIC.806.html; fix its permissions and "
       "run again",
       {"TRAFFIC.806", "TRAFFIC.806.json"}},
      {"the data file on a full disk",
       [](const TestDir& d) { fs::create_symlink("/dev/full", d.path() / "TRAFFIC.806.json"); },
       "Disk full while writing the data file TRAFFIC.806.json; make room and run again",
       {"TRAFFIC.806"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestDir dir;
    dir.write("TRAFFIC.DAT", settings_removing("LOG.KV"));
    dir.write("LOG.KV", june_then_july);
    c.in_the_way(dir);
    const auto o = testing::run_traffic(dir, "\n", {"--html", "--json"});
    EXPECT_EQ(o.status, 1) << o.err;
    EXPECT_TRUE(contains(unwrapped(o.out), c.shown)) << o.out;
    EXPECT_TRUE(contains(o.out, "Hit any key to return to system"));
    EXPECT_FALSE(contains(o.out, "MODIFYING DATA FILES")) << o.out;
    EXPECT_FALSE(contains(o.out, "DONE."));
    EXPECT_EQ(dir.read("LOG.KV"), june_then_july);
    EXPECT_EQ(dir.read("TRAFFIC.DAT"), settings_removing("LOG.KV"));
    for (const char* name : {"LOG.BAK", "LOG.806"}) {
      EXPECT_FALSE(fs::exists(fs::symlink_status(dir.path() / name))) << name << " made";
    }
    for (const std::string& name : c.written) {
      EXPECT_TRUE(fs::is_regular_file(dir.path() / name)) << name << " not written";
    }
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      EXPECT_FALSE(entry.path().filename().string().starts_with(".traffic-errors"))
          << entry.path() << " left behind";
    }
  }
}

TEST(ExportRunTest, ExportNameThatIsTheLogOrTheSettingsFileStopsBeforeAnythingIsWritten) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::function<void(const TestDir&)> set_up;
    std::string shown;
  };
  const Case cases[] = {
      {"the log is named as the web page",
       {"--html"},
       [](const TestDir& d) {
         d.write("TRAFFIC.DAT", settings_removing("TRAFFIC.806.html"));
         d.write("TRAFFIC.806.html", june_then_july);
       },
       "Bad file name: web page TRAFFIC.806.html is the log being read; nothing written; give "
       "the log another name and run again"},
      {"the data file's name is a link to the log",
       {"--json", "--html"},
       [](const TestDir& d) {
         d.write("TRAFFIC.DAT", settings_removing("LOG.KV"));
         d.write("LOG.KV", june_then_july);
         fs::create_hard_link(d.path() / "LOG.KV", d.path() / "TRAFFIC.806.json");
       },
       "Bad file name: data file TRAFFIC.806.json is the log being read; nothing written; give "
       "the log another name and run again"},
      {"the web page's name is a link to the settings file",
       {"--html"},
       [](const TestDir& d) {
         d.write("TRAFFIC.DAT", settings_removing("LOG.KV"));
         d.write("LOG.KV", june_then_july);
         fs::create_symlink("TRAFFIC.DAT", d.path() / "TRAFFIC.806.html");
       },
       "Bad file name: web page TRAFFIC.806.html is the settings file; nothing written; move "
       "TRAFFIC.806.html away and run again"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestDir dir;
    c.set_up(dir);
    const auto before = folder_state(dir);
    const auto o = testing::run_traffic(dir, "\n", c.args);
    EXPECT_EQ(o.status, 1) << o.err;
    EXPECT_TRUE(contains(unwrapped(o.out), c.shown)) << o.out;
    EXPECT_FALSE(contains(o.out, "RESULTS NOW BEING")) << o.out;
    EXPECT_EQ(folder_state(dir), before);
  }
}

// The names are checked only for the exports asked for: without --html a
// log that happens to be called TRAFFIC.806.html is read and reported.
TEST(ExportRunTest, LogNamedAsAnExportNotAskedForIsReadAsUsual) {
  TestDir dir;
  dir.write("TRAFFIC.DAT", "N0CALL\r\nTRAFFIC.806.html\r\n 0 \r\n 1 \r\n");
  dir.write("TRAFFIC.806.html", june_then_july);
  const auto o = testing::run_traffic(dir, "\n", {"--json"});
  EXPECT_EQ(o.status, 0) << o.out;
  EXPECT_TRUE(contains(o.out, "DONE."));
  EXPECT_EQ(dir.read("TRAFFIC.806.html"), june_then_july);
  EXPECT_TRUE(contains(dir.read("TRAFFIC.806"), "N0CALL"));
  EXPECT_TRUE(contains(dir.read("TRAFFIC.806.json"), "\"station\": \"N0CALL\""));
}

}  // namespace
}  // namespace traffic
