// The monthly removal beside a BBS that keeps writing, through the real
// binary: a BBS that opens the log for each line and one that keeps it
// open, a kill at any moment followed by the next unattended run, and two
// runs started together. No line is lost, and none is kept twice.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "traffic/frame/binary_run.h"

namespace traffic {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::contains;
using testing::TestDir;

const char* const removal = "N0CALL\r\nLOG.KV\r\n-1 \r\n 1 \r\n";

std::string numbered(const char* stamp_and_word, int n) {
  char line[64];
  std::snprintf(line, sizeof line, "%s %07d", stamp_and_word, n);
  return line;
}

// June and then July 1988, every line its own; lines marked "L" are the
// BBS's own and make no log errors.
std::string month_log(int june_lines, int july_lines) {
  std::string log;
  log.reserve(static_cast<std::size_t>(june_lines + july_lines) * 32);
  for (int i = 1; i <= june_lines; ++i) log += numbered("880615 1200 L june", i) + "\r\n";
  for (int i = 1; i <= july_lines; ++i) log += numbered("880702 0800 L july", i) + "\r\n";
  return log;
}

std::vector<std::string> lines_of(const fs::path& file) {
  if (!platform::testing::path_exists(file)) return {};
  return testing::crlf_lines(testing::read_bytes(file));
}

// A run of traffic in `dir` with one empty answer, not waited for.
pid_t start_run(const TestDir& dir, const fs::path& side, const std::string& name) {
  testing::write_bytes(side / (name + ".in"), "\n");
  const std::string out = (side / (name + ".out")).string();
  const std::string err = (side / (name + ".err")).string();
  const std::string in = (side / (name + ".in")).string();
  const pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(dir.path().c_str()) != 0) ::_exit(126);
    const int i = ::open(in.c_str(), O_RDONLY);
    const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (i < 0 || o < 0 || e < 0 || ::dup2(i, 0) < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0)
      ::_exit(126);
    ::execl(TRAFFIC_BINARY, TRAFFIC_BINARY, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return child;
}

// A run with the month removed on `log` in `dir`, returned once its
// removal has begun (its journal is there), or once the run has ended.
pid_t start_removal(const TestDir& dir, const fs::path& side, const std::string& log,
                    const std::string& name) {
  dir.write("TRAFFIC.DAT", removal);
  dir.write("LOG.KV", log);
  const pid_t child = start_run(dir, side, name);
  const auto running = [child] {
    // Asked without reaping it, so that its status can still be had.
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
  };
  while (!dir.exists("REMOVAL.JNL") && running()) std::this_thread::sleep_for(20us);
  return child;
}

int exit_status_of(pid_t child) {
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A BBS writing a line into the log every millisecond: opening the log by
// name for each line, or through the one descriptor it opened first.
class Board {
 public:
  Board(fs::path log, bool keeps_open) : log_(std::move(log)), keeps_open_(keeps_open) {
    thread_ = std::thread([this] { run(); });
  }
  ~Board() { stop(); }
  // The number of lines written.
  int stop() {
    if (thread_.joinable()) {
      stopping_ = true;
      thread_.join();
    }
    return written_;
  }
  static std::string line(int n) { return numbered("880715 1200 L the BBS", n); }

 private:
  void run() {
    const auto open_log = [&] {
      return ::open(log_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    };
    int kept = keeps_open_ ? open_log() : -1;
    while (!stopping_) {
      const std::string text = line(written_ + 1) + "\r\n";
      const int fd = keeps_open_ ? kept : open_log();
      if (fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size())) {
        ++written_;
      }
      if (!keeps_open_ && fd >= 0) ::close(fd);
      std::this_thread::sleep_for(1ms);
    }
    if (kept >= 0) ::close(kept);
  }

  fs::path log_;
  bool keeps_open_;
  std::atomic<bool> stopping_{false};
  int written_ = 0;
  std::thread thread_;
};

// The BBS's lines among `lines`, by number.
std::vector<int> board_lines_in(const std::vector<std::string>& lines) {
  std::vector<int> numbers;
  const std::string mark = "880715 1200 L the BBS ";
  for (const std::string& l : lines) {
    if (l.rfind(mark, 0) == 0) numbers.push_back(std::stoi(l.substr(mark.size())));
  }
  return numbers;
}

std::vector<int> one_to(int n) {
  std::vector<int> v;
  for (int i = 1; i <= n; ++i) v.push_back(i);
  return v;
}

TEST(LiveLogRunTest, EveryLineTheBBSWritesDuringTheRemovalIsKeptOnce) {
  const std::string log = month_log(200000, 10);
  for (const bool keeps_open : {false, true}) {
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(std::string(keeps_open ? "a BBS that keeps the log open"
                                          : "a BBS that opens it by name") +
                   ", round " + std::to_string(round));
      TestDir dir;
      TestDir side;
      dir.write("TRAFFIC.DAT", removal);
      dir.write("LOG.KV", log);
      Board board(dir.path() / "LOG.KV", keeps_open);
      std::this_thread::sleep_for(20ms);
      const int status = exit_status_of(start_run(dir, side.path(), "run"));
      std::this_thread::sleep_for(20ms);
      const int written = board.stop();
      const std::string out = side.read("run.out"), err = side.read("run.err");
      ASSERT_EQ(status, 0) << out << err;

      const std::vector<int> in_log = board_lines_in(lines_of(dir.path() / "LOG.KV"));
      const std::vector<int> in_backup = board_lines_in(lines_of(dir.path() / "LOG.BAK"));
      EXPECT_TRUE(board_lines_in(lines_of(dir.path() / "LOG.806")).empty());
      const std::vector<std::string> july = lines_of(dir.path() / "LOG.KV");
      ASSERT_FALSE(july.empty());
      EXPECT_EQ(july.front(), numbered("880702 0800 L july", 1));
      const std::string warning = "still writes to the old log, now LOG.BAK";
      if (!keeps_open) {
        // All of them, in order, in the log.
        EXPECT_EQ(in_log, one_to(written));
        EXPECT_FALSE(contains(testing::words_of(out), warning)) << out;
      } else {
        // Those written before the log changed hands, in order, in the log;
        // every one in LOG.BAK, where the BBS goes on writing; and the
        // operator is told so, on the screen and on standard error.
        EXPECT_EQ(in_backup, one_to(written));
        EXPECT_EQ(in_log, one_to(static_cast<int>(in_log.size())));
        EXPECT_FALSE(in_log.empty());
        EXPECT_TRUE(contains(testing::words_of(out), warning)) << out;
        EXPECT_TRUE(contains(err, warning)) << err;
      }
      std::cout << "[ writer   ] " << (keeps_open ? "keeps open" : "by name") << ": " << written
                << " lines written, " << in_log.size() << " in LOG.KV, " << in_backup.size()
                << " in LOG.BAK\n";
    }
  }
}

// Killed outright at moments spread over the removal, then run again as
// the monthly job runs it: the log is there at once, and after the next
// run every line is in an archive or the log, once.
TEST(LiveLogRunTest, AKillAnywhereInTheRemovalLosesNoLineAfterTheNextRun) {
  const int june = 150000, july = 50000;
  const std::string log = month_log(june, july);
  std::vector<std::string> every = testing::crlf_lines(log);

  // How long the removal takes here: from its journal to the end.
  std::chrono::steady_clock::duration removal_time{};
  {
    TestDir dir;
    TestDir side;
    const pid_t child = start_removal(dir, side.path(), log, "run");
    const auto begun = std::chrono::steady_clock::now();
    ASSERT_EQ(exit_status_of(child), 0);
    removal_time = std::chrono::steady_clock::now() - begun;
  }

  std::map<std::string, int> outcomes;
  constexpr int moments = 40;
  for (int m = 0; m < moments; ++m) {
    SCOPED_TRACE("moment " + std::to_string(m));
    TestDir dir;
    TestDir side;
    const pid_t child = start_removal(dir, side.path(), log, "killed");
    std::this_thread::sleep_for(removal_time * m / moments);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ASSERT_TRUE(dir.exists("LOG.KV")) << "the log is missing after the kill";

    // As the monthly job does: a LOG.BAK without a journal is from a
    // removal that ended, and goes aside.
    if (!dir.exists("REMOVAL.JNL") && dir.exists("LOG.BAK")) {
      fs::rename(dir.path() / "LOG.BAK", dir.path() / "LOG-1.BAK");
    }
    const int status = exit_status_of(start_run(dir, side.path(), "next"));
    const std::string out = testing::words_of(side.read("next.out"));
    ASSERT_EQ(status, 0) << out << side.read("next.err");
    const char* outcome = contains(out, "is finished now") ? "finished by the next run"
                          : contains(out, "is undone")     ? "undone by the next run"
                          : dir.exists("LOG.807")          ? "done before the kill"
                                                           : "killed before it began";
    ++outcomes[outcome];

    std::map<std::string, int> seen;
    for (const char* file : {"LOG.806", "LOG.807", "LOG.KV"}) {
      for (const std::string& line : lines_of(dir.path() / file)) ++seen[line];
    }
    for (const std::string& line : every) {
      ASSERT_EQ(seen[line], 1) << line;
    }
    EXPECT_EQ(seen.size(), every.size());
    EXPECT_FALSE(dir.exists("REMOVAL.JNL"));
  }
  std::cout << "[ kills    ] removal of " << june + july << " lines, killed at " << moments
            << " moments:";
  for (const auto& [what, count] : outcomes) std::cout << " " << count << " " << what << ";";
  std::cout << "\n";
}

// Two runs started together: one reports and removes, the other stops at
// once and says why.
TEST(LiveLogRunTest, TwoRunsAtOnceOneWorksAndTheOtherStops) {
  const std::string log = month_log(200000, 10);
  TestDir dir;
  TestDir side;
  dir.write("TRAFFIC.DAT", removal);
  dir.write("LOG.KV", log);
  const pid_t a = start_run(dir, side.path(), "a");
  const pid_t b = start_run(dir, side.path(), "b");
  const int status_a = exit_status_of(a), status_b = exit_status_of(b);
  const std::string out_a = testing::unwrapped(side.read("a.out"));
  const std::string out_b = testing::unwrapped(side.read("b.out"));
  const bool a_worked = status_a == 0;
  const std::string& loser = a_worked ? out_b : out_a;
  EXPECT_EQ(std::min(status_a, status_b), 0);
  EXPECT_EQ(std::max(status_a, status_b), 1);
  EXPECT_TRUE(contains(loser,
                       "Another run of traffic is working in this folder; nothing was "
                       "changed; run again when it has ended"))
      << loser;
  EXPECT_TRUE(contains(a_worked ? out_a : out_b, "DONE."));
  EXPECT_EQ(dir.read("LOG.BAK"), log);
  EXPECT_EQ(lines_of(dir.path() / "LOG.KV").size(), 10u);
}

}  // namespace
}  // namespace traffic
