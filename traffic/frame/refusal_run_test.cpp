// Runs that cannot finish and so stop before the first printed line,
// through the real binary: a removal with LOG.BAK or the archive in the way.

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
using testing::TestDir;

// Every name in the folder with its bytes; a link's bytes are where it
// leads, or nothing when it leads nowhere.
std::map<std::string, std::string> folder_state(const TestDir& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    files[name] = fs::exists(entry.path()) ? dir.read(name) : std::string("(dangling)");
  }
  return files;
}

// The transcript as one text: a message and its note may wrap.
std::string unwrapped(std::string text) {
  std::erase(text, '\n');
  return text;
}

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
       "File already exists: LOG.BAK, needed by the removal; nothing written"},
      {"the archive of June ten years ago",
       [&](const TestDir& d) {
         removal_of(june_then_july)(d);
         d.write("LOG.806", "780601 0000 BEGIN\r\n");
       },
       "File already exists: LOG.806, needed by the removal; nothing written"},
      {"an archive name that is a link to nowhere",
       [&](const TestDir& d) {
         removal_of(june_then_july)(d);
         fs::create_symlink("gone", d.path() / "LOG.806");
       },
       "File already exists: LOG.806, needed by the removal; nothing written"},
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

}  // namespace
}  // namespace traffic
