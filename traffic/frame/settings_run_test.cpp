// The settings dialog through the real binary: what is answered is what the
// next run reads back from TRAFFIC.DAT, and an answer the file cannot carry
// is asked for again.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "traffic/frame/binary_run.h"
#include "traffic/frame/small_disk.h"

namespace traffic {
namespace {

using testing::contains;
using testing::TestDir;

const std::string june = "880601 0000 BEGIN\r\n880602 0000 END\r\n880701 0000 BEGIN\r\n";

TEST(SettingsRunTest, AnswersReadBackAsAnsweredOrAreAskedAgain) {
  struct Case {
    const char* what;
    // The first run's dialog, no removal, no printer; a refused answer is
    // followed by the one that is kept.
    std::string answers;
    std::string settings_file;
    std::string call;  // as the next run shows them
    std::string log;
  };
  const Case cases[] = {
      {"a quoted comma in the callsign", "\"K1,LOG.KV\"\n8.KV\nn\ny\nn\n",
       "\"K1,LOG.KV\"\r\n8.KV\r\n 0 \r\n 1 \r\n", "K1,LOG.KV", "8.KV"},
      {"quoted blanks around the callsign", "\" K1 \"\n\nn\ny\nn\n",
       "\" K1 \"\r\nLOG.KV\r\n 0 \r\n 1 \r\n", " K1", "LOG.KV"},
      {"a quoted log name with a comma", "K1\n\"8,KV\"\nn\ny\nn\n",
       "K1\r\n\"8,KV\"\r\n 0 \r\n 1 \r\n", "K1", "8,KV"},
      {"a tab after the closing quote", "\"K1\"\t\nK2\n\nn\ny\nn\n",
       "K2\r\nLOG.KV\r\n 0 \r\n 1 \r\n", "K2", "LOG.KV"},
      {"a Ctrl-Z in the callsign", "K1\x1a\nK3\n\nn\ny\nn\n", "K3\r\nLOG.KV\r\n 0 \r\n 1 \r\n",
       "K3", "LOG.KV"},
      {"a double quote in a log name that needs quotes", "K1\nA\"B\rC\n\nn\ny\nn\n",
       "K1\r\nLOG.KV\r\n 0 \r\n 1 \r\n", "K1", "LOG.KV"},
      {"a double quote inside a plain callsign", "K1\"X\n\nn\ny\nn\n",
       "K1\"X\r\nLOG.KV\r\n 0 \r\n 1 \r\n", "K1\"X", "LOG.KV"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestDir dir;
    dir.write("LOG.KV", june);
    dir.write("8.KV", june);
    dir.write("8,KV", june);
    const auto first = testing::run_traffic(dir, c.answers);
    EXPECT_EQ(first.status, 0) << first.out;
    EXPECT_EQ(dir.read("TRAFFIC.DAT"), c.settings_file);

    // The next run, unattended: the same settings, and no removal.
    const auto next = testing::run_traffic(dir, "\n");
    EXPECT_EQ(next.status, 0) << next.out;
    EXPECT_TRUE(contains(next.out, "BBS Station call:  " + c.call + "\n")) << next.out;
    EXPECT_TRUE(contains(next.out, "Log File Name:     " + c.log + "\n")) << next.out;
    EXPECT_TRUE(contains(next.out, "Beginning Months Data Will Not Be Removed"));
    EXPECT_FALSE(dir.exists("LOG.BAK"));
  }
}

// New settings that do not fit on the disk leave the old ones whole.
TEST(SettingsRunTest, FullDiskKeepsTheOldSettings) {
  TestDir side;
  testing::SmallDisk disk(side.path() / "disk", "64k");
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs: " << disk.reason();
  const std::string old_settings = "N0CALL\r\nLOG.KV\r\n 0 \r\n 1 \r\n";
  testing::write_bytes(disk.path() / "TRAFFIC.DAT", old_settings);
  testing::write_bytes(disk.path() / "LOG.KV", june);
  // Fill the rest; the new callsign needs more room than the old file had.
  std::string filler(4096, 'x');
  {
    std::FILE* f = std::fopen((disk.path() / "filler").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    while (std::fwrite(filler.data(), 1, filler.size(), f) == filler.size()) {
    }
    std::fclose(f);
  }
  const std::string answers = "y\n" + std::string(6000, 'K') + "\n\nn\ny\nn\n";
  const auto o = testing::run_traffic_in(disk.path(), answers, side.path());
  EXPECT_EQ(o.status, 1);
  EXPECT_TRUE(contains(o.out, "Disk full")) << o.out;
  EXPECT_EQ(testing::read_bytes(disk.path() / "TRAFFIC.DAT"), old_settings);
  for (const auto& entry : std::filesystem::directory_iterator(disk.path())) {
    EXPECT_FALSE(contains(entry.path().filename().string(), ".new-")) << entry.path();
  }
}

}  // namespace
}  // namespace traffic
