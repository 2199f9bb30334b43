// Taking the reported month out of the log, through the real binary: the
// shapes a log can have at the month's end, and the faults that must leave
// every line of the old log somewhere the operator can find it.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "traffic/frame/binary_run.h"
#include "traffic/frame/small_disk.h"

namespace traffic {
namespace {

namespace fs = std::filesystem;
using testing::contains;
using testing::read_bytes;
using testing::SmallDisk;
using testing::TestDir;
using testing::write_bytes;

const char* const removal = "N0CALL\r\nLOG.KV\r\n-1 \r\n 1 \r\n";

std::string lines(std::initializer_list<const char*> ls) {
  std::string text;
  for (const char* l : ls) {
    text += l;
    text += "\r\n";
  }
  return text;
}

testing::RunOutcome run_in(const TestDir& dir) {
  return testing::run_traffic_in(dir.path(), "\n", dir.path());
}

TEST(PruneRunTest, MonthEndsOfEveryShape) {
  struct Case {
    const char* name;
    std::string log;
    const char* archive;
    std::string archived;
    std::optional<std::string> new_log;  // none: no log file afterwards
  };
  const std::string june = lines({"880601 0000 BEGIN", "880601 01243  3CONNECTED on 0 K0JF",
                                  "880630 23593  3DISCONNECTED on 0 K0JF"});
  const std::string july = lines({"880701 0000 END", "880702 0100 BEGIN"});
  const Case cases[] = {
      {"june and july", june + july, "LOG.806", june, july},
      {"december into january",
       lines({"881201 0000 BEGIN", "881231 2359 END", "890101 0000 BEGIN", "890102 0000 END"}),
       "LOG.812", lines({"881201 0000 BEGIN", "881231 2359 END"}),
       lines({"890101 0000 BEGIN", "890102 0000 END"})},
      {"no line of the following month", june + lines({"880801 0000 END"}), "LOG.806",
       june + lines({"880801 0000 END"}), std::nullopt},
      {"one line", lines({"880601 0000 BEGIN"}), "LOG.806", lines({"880601 0000 BEGIN"}),
       std::nullopt},
      {"report month after the switch", june + july + lines({"880615 1200 END"}), "LOG.806", june,
       july + lines({"880615 1200 END"})},
      {"new log's last line without a line end", june + july + "880703 0000 END", "LOG.806", june,
       july + lines({"880703 0000 END"})},
      {"archive's last line without a line end", "880601 0000 BEGIN\r\n880602 0000 END", "LOG.806",
       lines({"880601 0000 BEGIN", "880602 0000 END"}), std::nullopt},
      // Only whole lines are copied: what follows a Ctrl-Z is kept in LOG.BAK.
      {"ctrl-z ends the copy",
       june + july +
           "\x1a"
           "880704 0000 END\r\n",
       "LOG.806", june, july},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestDir dir;
    dir.write("TRAFFIC.DAT", removal);
    dir.write("LOG.KV", c.log);
    const auto o = run_in(dir);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(contains(o.out, "MODIFYING DATA FILES.  PLEASE WAIT."));
    EXPECT_TRUE(contains(o.out, "DONE."));
    EXPECT_EQ(dir.read("LOG.BAK"), c.log);
    EXPECT_EQ(dir.read(c.archive), c.archived);
    EXPECT_EQ(dir.exists("LOG.KV"), c.new_log.has_value());
    if (c.new_log) {
      EXPECT_EQ(dir.read("LOG.KV"), *c.new_log);
    }
  }
}

// The count on row 25 shows every tenth line read from LOG.BAK; the
// transcript's last screen keeps the last one written.
TEST(PruneRunTest, LineCountOnTheLastRow) {
  struct Case {
    int lines;  // the last one of July when there are more than one
    const char* row;
  };
  const Case cases[] = {
      {1, "Reading line #"}, {25, "Reading line #  20"}, {30, "Reading line #  30"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    std::string log;
    for (int i = 1; i < c.lines; ++i) {
      log += "880601 10";
      log += std::to_string(10 + i);
      log += " BEGIN\r\n";
    }
    log += c.lines == 1 ? "880601 0000 BEGIN\r\n" : "880701 0000 END\r\n";
    TestDir dir;
    dir.write("TRAFFIC.DAT", removal);
    dir.write("LOG.KV", log);
    const auto o = run_in(dir);
    ASSERT_EQ(o.status, 0) << o.err;
    const std::vector<std::string> rows = testing::transcript_rows(o.out);
    std::string last_count_row;
    for (const auto& r : rows) {
      if (contains(r, "Reading line #")) last_count_row = r;
    }
    EXPECT_EQ(last_count_row, std::string(29, ' ') + c.row);
  }
}

const std::string june_then_july =
    lines({"880601 0000 BEGIN", "880615 1200 END", "880701 0000 BEGIN", "880702 0000 END"});

TEST(PruneRunTest, NewLogOnAFullDisk) {
  TestDir side;
  SmallDisk disk(side.path() / "disk", "128k");
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs: " << disk.reason();
  // The old log, LOG.BAK, takes about 72 KiB of the 128: the report and the
  // short archive still fit, the new log of the same size does not.
  std::string log = "880601 0000 BEGIN\r\n880701 0000 END\r\n";
  for (int i = 0; i < 2000; ++i) {
    log += "880702 12003   K0JF     :R ";
    log += std::to_string(i);
    log += "\r\n";
  }
  write_bytes(disk.path() / "TRAFFIC.DAT", removal);
  write_bytes(disk.path() / "LOG.KV", log);
  const auto o = testing::run_traffic_in(disk.path(), "\n", side.path());
  EXPECT_NE(o.status, 0);
  EXPECT_TRUE(contains(o.out, "Disk full")) << o.out;
  EXPECT_FALSE(contains(o.out, "DONE."));
  EXPECT_EQ(read_bytes(disk.path() / "LOG.BAK"), log);
  EXPECT_EQ(read_bytes(disk.path() / "LOG.806"), "880601 0000 BEGIN\r\n");
  EXPECT_TRUE(fs::exists(disk.path() / "TRAFFIC.806"));
}

TEST(PruneRunTest, LogOnAnotherFileSystem) {
  TestDir dir;
  char pattern[] = "/dev/shm/traffic-e2e-XXXXXX";
  if (mkdtemp(pattern) == nullptr) GTEST_SKIP() << "no directory in /dev/shm";
  struct Remove {
    fs::path p;
    ~Remove() {
      std::error_code ec;
      fs::remove_all(p, ec);
    }
  } remove{pattern};
  struct stat here {
  }, there{};
  ASSERT_EQ(::stat(dir.path().c_str(), &here), 0);
  ASSERT_EQ(::stat(pattern, &there), 0);
  if (here.st_dev == there.st_dev)
    GTEST_SKIP() << "/dev/shm and the temp folder are one file system";
  const fs::path log_path = fs::path(pattern) / "LOG.KV";
  write_bytes(log_path, june_then_july);
  std::string settings = "N0CALL\r\n";
  settings += log_path.string();
  settings += "\r\n-1 \r\n 1 \r\n";
  dir.write("TRAFFIC.DAT", settings);
  const auto o = run_in(dir);
  EXPECT_NE(o.status, 0);
  EXPECT_TRUE(contains(o.out, "Rename across disks")) << o.out;
  EXPECT_FALSE(contains(o.out, "DONE."));
  EXPECT_EQ(read_bytes(log_path), june_then_july);
  EXPECT_FALSE(dir.exists("LOG.BAK"));
  EXPECT_FALSE(dir.exists("LOG.806"));
}

}  // namespace
}  // namespace traffic
