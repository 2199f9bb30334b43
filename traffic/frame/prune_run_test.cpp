// Taking the reported month out of the log, through the real binary: the
// shapes a log can have at the month's end, and the faults that must leave
// every line of the old log somewhere the operator can find it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <ctime>
#include <map>
#include <fstream>
#include <string>
#include <thread>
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

// The same with the answers and the transcript outside the folder.
testing::RunOutcome run_in_side(const TestDir& dir) { return testing::run_traffic(dir, "\n"); }

// The program started in `dir` with `answers` on its standard input; the
// transcript goes to `transcript`, standard error to `errors` (or stays the
// test's own).
pid_t start_traffic(const fs::path& dir, const fs::path& answers, const fs::path& transcript,
                    const fs::path& errors = {}) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    const int in = ::open(answers.c_str(), O_RDONLY);
    const int out = ::open(transcript.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0) ::_exit(126);
    if (!errors.empty()) {
      const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (err < 0 || ::dup2(err, 2) < 0) ::_exit(126);
    }
    ::execl(TRAFFIC_BINARY, TRAFFIC_BINARY, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return child;
}

int exit_status_of(pid_t child) {
  int status = 0;
  if (child <= 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(PruneRunTest, MonthEndsOfEveryShape) {
  struct Case {
    const char* name;
    std::string log;
    const char* archive;
    std::string archived;
    std::string new_log;  // empty without a line of the following month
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
       june + lines({"880801 0000 END"}), ""},
      {"one line", lines({"880601 0000 BEGIN"}), "LOG.806", lines({"880601 0000 BEGIN"}), ""},
      {"report month after the switch", june + july + lines({"880615 1200 END"}), "LOG.806", june,
       july + lines({"880615 1200 END"})},
      {"new log's last line without a line end", june + july + "880703 0000 END", "LOG.806", june,
       july + lines({"880703 0000 END"})},
      {"archive's last line without a line end", "880601 0000 BEGIN\r\n880602 0000 END", "LOG.806",
       lines({"880601 0000 BEGIN", "880602 0000 END"}), ""},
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
    EXPECT_EQ(dir.read("LOG.KV"), c.new_log);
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

// Out of room: the removal is undone, and the report stays written.
TEST(PruneRunTest, NewLogOnAFullDisk) {
  TestDir side;
  SmallDisk disk(side.path() / "disk", "128k");
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs: " << disk.reason();
  // The old log takes about 72 KiB of the 128: the report and the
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
  EXPECT_EQ(read_bytes(disk.path() / "LOG.KV"), log);
  EXPECT_FALSE(fs::exists(disk.path() / "LOG.BAK"));
  EXPECT_FALSE(fs::exists(disk.path() / "LOG.806"));
  EXPECT_TRUE(fs::exists(disk.path() / "TRAFFIC.806"));
  // What stopped the run reaches standard error too, once.
  EXPECT_EQ(o.err,
            "traffic: Disk full while writing the new log LOG.KV; undone, the log LOG.KV is "
            "untouched; make room and run again\n");
}

// The transcript kept on the disk that filled: only standard error can
// tell what happened.
TEST(PruneRunTest, AFullDiskThatHoldsTheTranscriptIsToldOnStandardError) {
  TestDir side;
  SmallDisk disk(side.path() / "disk", "128k");
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs: " << disk.reason();
  std::string log = "880601 0000 BEGIN\r\n880701 0000 END\r\n";
  while (log.size() < 90 * 1024) log += "880702 12003   K0JF     :R 1234\r\n";
  write_bytes(disk.path() / "TRAFFIC.DAT", removal);
  write_bytes(disk.path() / "LOG.KV", log);
  write_bytes(side.path() / "answers", "\n");
  const int status =
      exit_status_of(start_traffic(disk.path(), side.path() / "answers",
                                   disk.path() / "transcript.txt", side.path() / "errors"));
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(contains(side.read("errors"), "traffic: Disk full while writing"))
      << side.read("errors");
  EXPECT_EQ(read_bytes(disk.path() / "LOG.KV"), log);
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

// Ctrl-C, SIGTERM or a hang-up once LOG.BAK is there: the log comes back
// byte for byte, nothing else is left, and the screen says so.
TEST(PruneRunTest, SignalDuringTheRemovalUndoesIt) {
  // Big enough that the copy takes a while; a run that still finished
  // before the signal is tried again.
  std::string block;
  while (block.size() < (std::size_t{1} << 20)) block += "880702 12003   K0JF     :R 1234\r\n";
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    bool interrupted = false;
    for (int attempt = 0; attempt < 5 && !interrupted; ++attempt) {
      TestDir side;
      TestDir dir;
      dir.write("TRAFFIC.DAT", removal);
      {
        std::ofstream log(dir.path() / "LOG.KV", std::ios::binary);
        log << "880601 0000 BEGIN\r\n880615 1200 END\r\n880701 0000 BEGIN\r\n";
        for (int i = 0; i < 128; ++i) log << block;
        ASSERT_TRUE(log.good());
      }
      const std::string log = dir.read("LOG.KV");
      side.write("answers", "\n");
      const pid_t child = start_traffic(dir.path(), side.path() / "answers", side.path() / "out");
      ASSERT_GT(child, 0);
      const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (!dir.exists("LOG.BAK") && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::microseconds(50));
      }
      ::kill(child, sig);
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      const std::string out = side.read("out");
      if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && contains(out, "DONE.")) continue;
      interrupted = true;

      ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
      EXPECT_EQ(WEXITSTATUS(status), 1);
      std::string shown = out;
      std::erase(shown, '\n');
      EXPECT_TRUE(contains(shown, "Removal interrupted: undone, LOG.KV is back as it was")) << out;
      EXPECT_TRUE(contains(out, "Hit any key to return to system"));
      EXPECT_FALSE(contains(out, "DONE."));
      EXPECT_TRUE(dir.read("LOG.KV") == log) << "the log is not back as it was";
      EXPECT_FALSE(dir.exists("LOG.BAK"));
      EXPECT_FALSE(dir.exists("LOG.806"));
    }
    EXPECT_TRUE(interrupted) << "every run finished before the signal";
  }
}

// The log begins with the month that is still running and holds nothing
// later: the report is written, the month stays in the log, and the exit
// status says so. Run twice in a day, the job does no harm.
TEST(PruneRunTest, TheRunningMonthStaysInTheLog) {
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  ASSERT_NE(::localtime_r(&now, &today), nullptr);
  char stamp[16];
  std::strftime(stamp, sizeof stamp, "%y%m01 0000", &today);
  const std::string log = std::string(stamp) + " BEGIN\r\n" + stamp + " END\r\n";
  TestDir dir;
  dir.write("TRAFFIC.DAT", removal);
  dir.write("LOG.KV", log);
  const auto before = testing::folder_state(dir);
  const auto o = testing::run_traffic(dir, "\n");
  EXPECT_EQ(o.status, 3) << o.out << o.err;
  EXPECT_TRUE(contains(testing::words_of(o.out),
                       "The month is still running: it stays in LOG.KV until it is over."))
      << o.out;
  EXPECT_TRUE(contains(o.out, "DONE."));
  EXPECT_FALSE(contains(o.out, "MODIFYING DATA FILES"));
  auto after = testing::folder_state(dir);
  const std::string report = "TRAFFIC." + std::string(stamp).substr(1, 3);
  EXPECT_TRUE(after.erase(report)) << "no report " << report;
  EXPECT_EQ(after, before);
}

// The files of a removal that a power cut stopped; the next run ends it
// before anything else and says so, on standard error too.
TEST(PruneRunTest, ACutShortRemovalIsFinishedOrUndoneFirst) {
  const std::string old_log = june_then_july;
  const std::string june = lines({"880601 0000 BEGIN", "880615 1200 END"});
  const std::string july = lines({"880701 0000 BEGIN", "880702 0000 END"});
  const std::string journal = "traffic removal journal\nlog LOG.KV\narchive LOG.806\n";
  // After the new log took the log's name: finished, and the run stops
  // there, as that month was reported when its removal began.
  {
    TestDir dir;
    dir.write("TRAFFIC.DAT", removal);
    dir.write("LOG.KV", july);
    dir.write("LOG.BAK", old_log);
    dir.write("LOG.806.tmp", june);
    dir.write("REMOVAL.JNL", journal + "swap\n");
    const auto o = testing::run_traffic(dir, "\n");
    EXPECT_EQ(o.status, 0) << o.out << o.err;
    const std::string said =
        "The last removal of the month was cut short and is finished now: "
        "LOG.806 holds the month, LOG.BAK the whole old log, and LOG.KV the "
        "lines after the month.";
    EXPECT_TRUE(contains(testing::words_of(o.out), said)) << o.out;
    EXPECT_EQ(o.err, "traffic: " + said + "\n");
    EXPECT_TRUE(contains(o.out, "DONE."));
    EXPECT_FALSE(contains(o.out, "LOG FILE ANALYZER"));
    EXPECT_EQ(
        (testing::folder_state(dir)),
        (std::map<std::string, std::string>{
            {"TRAFFIC.DAT", removal}, {"LOG.KV", july}, {"LOG.BAK", old_log}, {"LOG.806", june}}));
  }
  // Before: undone, and the run goes on as any run, report and removal.
  {
    TestDir dir;
    dir.write("TRAFFIC.DAT", removal);
    dir.write("LOG.KV", old_log);
    fs::create_hard_link(dir.path() / "LOG.KV", dir.path() / "LOG.BAK");
    dir.write("LOG.806.tmp", "880601 0000 BEG");
    dir.write("REMOVAL.JNL", journal);
    const auto o = testing::run_traffic(dir, "\n");
    EXPECT_EQ(o.status, 0) << o.out << o.err;
    const std::string said =
        "The last removal of the month was cut short and is undone: LOG.KV holds all its lines "
        "as before.";
    EXPECT_TRUE(contains(testing::words_of(o.out), said)) << o.out;
    EXPECT_EQ(o.err, "traffic: " + said + "\n");
    EXPECT_TRUE(contains(o.out, "DONE."));
    EXPECT_EQ(dir.read("LOG.806"), june);
    EXPECT_EQ(dir.read("LOG.KV"), july);
    EXPECT_EQ(dir.read("LOG.BAK"), old_log);
    EXPECT_TRUE(dir.exists("TRAFFIC.806"));
    EXPECT_FALSE(dir.exists("REMOVAL.JNL"));
  }
}

// Another run holds the folder: this one stops at once and changes nothing.
TEST(PruneRunTest, ARunWhileAnotherWorksInTheFolderStops) {
  TestDir dir;
  dir.write("TRAFFIC.DAT", removal);
  dir.write("LOG.KV", june_then_july);
  const auto before = testing::folder_state(dir);
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  // The other run: a process that holds the folder's lock.
  const pid_t other = ::fork();
  if (other == 0) {
    const int folder = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
    const char held = folder >= 0 && ::flock(folder, LOCK_EX) == 0 ? 'h' : 'x';
    (void)::write(ready[1], &held, 1);
    ::pause();
    ::_exit(0);
  }
  char held = 0;
  ASSERT_EQ(::read(ready[0], &held, 1), 1);
  ::close(ready[0]);
  ::close(ready[1]);
  const auto o = run_in_side(dir);
  ::kill(other, SIGKILL);
  ::waitpid(other, nullptr, 0);
  ASSERT_EQ(held, 'h');
  EXPECT_EQ(o.status, 1);
  const std::string said =
      "Another run of traffic is working in this folder; nothing was "
      "changed; run again when it has ended";
  EXPECT_TRUE(contains(testing::unwrapped(o.out), said)) << o.out;
  EXPECT_EQ(o.err, "traffic: " + said + "\n");
  EXPECT_EQ(testing::folder_state(dir), before);
}

}  // namespace
}  // namespace traffic
