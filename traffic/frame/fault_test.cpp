// Faults around the real program: files it cannot read or write, settings
// and answers that end early, logs at the edges of what it can take. Every
// run must end with its message and a non-zero status, and leave each file
// the operator had exactly as it was.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "traffic/frame/binary_run.h"

namespace traffic {
namespace {

namespace fs = std::filesystem;
using testing::TestDir;

using Outcome = testing::RunOutcome;
using testing::run_traffic;

// The bytes of every regular file in the folder (symlinks and folders are
// the fault set-ups, not the operator's data).
std::map<std::string, std::string> regular_files(const TestDir& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    if (entry.is_symlink() || !entry.is_regular_file()) continue;
    const std::string name = entry.path().filename().string();
    files[name] = dir.read(name);
  }
  return files;
}

using testing::contains;

const std::string june_log =
    "880601 01243  3CONNECTED on 0 K0JF\r\n"
    "880601 01263  3DISCONNECTED on 0 K0JF\r\n"
    "880601 01413  3CONNECTED on 1 KA6OHV\r\n";
const std::string july_line = "880701 0000 BEGIN\r\n";
const std::string june_then_july =
    "880601 0000 BEGIN\r\n880615 1200 END\r\n880701 0000 BEGIN\r\n880702 0000 END\r\n";

// One row or more for each phase of a run (settings, reading pass, report,
// removal), with the location note the error stop shows there.
TEST(TrafficFaults, EachFaultEndsWithItsMessageAndKeepsTheOperatorsFiles) {
  struct Case {
    const char* what;
    std::function<void(const TestDir&)> set_up;
    std::string answers;
    std::string message;       // in the transcript, or on stderr when the input ended
    std::string note;          // where it happened, shown right after an error stop's message
    bool input_ended = false;  // the keyboard stand-in's message instead of an error stop
    std::vector<std::string> not_created;
    std::string not_shown = "DONE.";        // a later step that must not have run
    std::vector<std::string> created = {};  // what the run finished before the fault
    // Operator's files that must now be whole under another name: from, to.
    std::map<std::string, std::string> moved = {};
  };
  const auto settings = [](const char* remove, const char* suppress) {
    return std::string("N0CALL\r\nLOG.KV\r\n") + remove + "\r\n" + suppress + "\r\n";
  };
  const std::string settings_note =
      " in the settings file TRAFFIC.DAT; correct or delete it and run again";
  const std::string printer_note =
      ": the printer file LPT1 cannot be opened in this folder; answer Y to Suppress Printer "
      "Output, or run where LPT1 can be written";
  const Case cases[] = {
      {"log that is a folder: not found, the dialog comes back and the answers run out",
       [&](const TestDir& d) {
         d.write("TRAFFIC.DAT", settings(" 0 ", " 1 "));
         fs::create_directory(d.path() / "LOG.KV");
       },
       "N0CALL\n",
       "LOG FILE NOT FOUND.  START AGAIN.",
       "",
       true,
       {"TRAFFIC.806", "LPT1"}},
      {"TRAFFIC.DAT with three values",
       [&](const TestDir& d) {
         d.write("TRAFFIC.DAT", "N0CALL\r\nLOG.KV\r\n 0 \r\n");
         d.write("LOG.KV", june_log);
       },
       "\n",
       "Input past end of file",
       settings_note,
       false,
       {"TRAFFIC.806", "LPT1"},
       "BBS Station call"},
      {"empty TRAFFIC.DAT",
       [&](const TestDir& d) {
         d.write("TRAFFIC.DAT", "");
         d.write("LOG.KV", june_log);
       },
       "\n",
       "Input past end of file",
       settings_note,
       false,
       {"TRAFFIC.806", "LPT1"},
       "BBS Station call"},
      {"TRAFFIC.DAT cut short by a Ctrl-Z",
       [&](const TestDir& d) {
         d.write("TRAFFIC.DAT", "N0CALL\r\nLOG.KV\r\n 0 \x1a 1 \r\n");
         d.write("LOG.KV", june_log);
       },
       "\n",
       "Input past end of file",
       settings_note,
       false,
       {"TRAFFIC.806", "LPT1"},
       "BBS Station call"},
      {"LPT1 that cannot be opened",
       [&](const TestDir& d) {
         d.write("TRAFFIC.DAT", settings(" 0 ", " 0 "));
         d.write("LOG.KV", june_log + july_line);
         fs::create_directory(d.path() / "LPT1");
       },
       "\n",
       "Device unavailable",
       printer_note,
       false,
       {"TRAFFIC.806"},
       "RESULTS NOW BEING"},
      {"printer file in a read-only folder",
       [&](const TestDir& d) {
         d.write("TRAFFIC.DAT", settings(" 0 ", " 0 "));
         d.write("LOG.KV", june_log + july_line);
         // Root writes through permissions: the folder is mounted read-only
         // over itself instead; where that is not allowed, a folder named
         // LPT1 refuses the same way.
         if (::mount(d.path().c_str(), d.path().c_str(), nullptr, MS_BIND, nullptr) != 0 ||
             ::mount(nullptr, d.path().c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                     nullptr) != 0) {
           ::umount2(d.path().c_str(), MNT_DETACH);
           fs::create_directory(d.path() / "LPT1");
         }
       },
       "\n",
       "Device unavailable",
       printer_note,
       false,
       {"TRAFFIC.806"},
       "RESULTS NOW BEING"},
      {"log that cannot be read",
       [&](const TestDir& d) {
         d.write("TRAFFIC.DAT", settings(" 0 ", " 1 "));
         // Opens, then fails its first read.
         fs::create_symlink("/proc/self/mem", d.path() / "LOG.KV");
       },
       "\n",
       "Device I/O error",
       " while reading the log LOG.KV",
       false,
       {"TRAFFIC.806", "LPT1"},
       "RESULTS NOW BEING"},
      {"report file that is a folder",
       [&](const TestDir& d) {
         d.write("TRAFFIC.DAT", settings(" 0 ", " 1 "));
         d.write("LOG.KV", june_log + july_line);
         fs::create_directory(d.path() / "TRAFFIC.806");
       },
       "\n",
       "Permission denied",
       " while writing the report file TRAFFIC.806; fix its permissions and run again",
       false,
       {"LPT1"}},
      {"report file on a full disk, with the month to be removed",
       [&](const TestDir& d) {
         d.write("TRAFFIC.DAT", settings("-1 ", " 1 "));
         d.write("LOG.KV", june_log + july_line);
         fs::create_symlink("/dev/full", d.path() / "TRAFFIC.806");
       },
       "\n",
       "Disk full",
       " while writing the report file TRAFFIC.806; make room and run again",
       false,
       {"LOG.BAK", "LOG.806", "LPT1"},
       "MODIFYING DATA FILES"},
      {"log of one Ctrl-Z",
       [&](const TestDir& d) {
         d.write("TRAFFIC.DAT", settings(" 0 ", " 1 "));
         d.write("LOG.KV", "\x1a");
       },
       "\n",
       "Input past end of file",
       " while reading the log LOG.KV",
       false,
       {"TRAFFIC.806", "LPT1"}},
      {"answers end in the middle of the first-run dialog",
       [&](const TestDir& d) { d.write("LOG.KV", june_log); },
       "N0CALL\nLOG.KV\n",
       "Remove beginning months data from LOG.KV file?",
       "",
       true,
       {"TRAFFIC.DAT", "TRAFFIC.806", "LPT1"}},
      {"removing the month while last month's LOG.BAK is still there",
       [&](const TestDir& d) {
         d.write("TRAFFIC.DAT", settings("-1 ", " 1 "));
         d.write("LOG.KV", "880701 0000 BEGIN\r\n880702 0000 END\r\n880801 0000 BEGIN\r\n");
         d.write("LOG.BAK", "last month's backup\r\n");
       },
       "\n",
       "File already exists",
       ": LOG.BAK, needed by the removal; nothing written; move LOG.BAK away and run again",
       false,
       {"LOG.807", "TRAFFIC.807"},
       "RESULTS NOW BEING"},
      {"removing the month while the archive of ten years ago is still there",
       [&](const TestDir& d) {
         d.write("TRAFFIC.DAT", settings("-1 ", " 1 "));
         d.write("LOG.KV", "880701 0000 BEGIN\r\n880702 0000 END\r\n880801 0000 BEGIN\r\n");
         d.write("LOG.807", "780701 0000 ten years ago\r\n");
       },
       "\n",
       "File already exists",
       ": LOG.807, needed by the removal; nothing written; move LOG.807 away and run again",
       false,
       {"LOG.BAK", "TRAFFIC.807"},
       "RESULTS NOW BEING"},
      // Characters 2 to 4 of the first line name both the report and the
      // archive: the run stops at the report, before anything is renamed.
      {"path separator in the month characters, with the month to be removed",
       [&](const TestDir& d) {
         d.write("TRAFFIC.DAT", settings("-1 ", " 1 "));
         d.write("LOG.KV", "8/0601 1200 BEGIN\r\n8/0602 1200 END\r\n8/0701 1200 END\r\n");
       },
       "\n",
       "Bad file name",
       " in the report stage, for the report file TRAFFIC./06",
       false,
       {"LOG.BAK", "LPT1"},
       "MODIFYING DATA FILES"},
      // The archive would be LOG.BAK: the report is written, the removal
      // refuses before it renames anything.
      {"archive name from the first line that is the backup's",
       [&](const TestDir& d) {
         d.write("TRAFFIC.DAT", settings("-1 ", " 1 "));
         d.write("LOG.KV", "8BAK01 1200 BEGIN\r\n8BAK02 1200 END\r\n");
       },
       "\n",
       "Bad file name",
       " in the archive name from the log's first line; the log is untouched; correct that "
       "line and run again",
       false,
       {"LOG.BAK", "LPT1"},
       "DONE.",
       {"TRAFFIC.BAK"}},
      {"answers end at the confirmation",
       [&](const TestDir& d) {
         d.write("TRAFFIC.DAT", settings(" 0 ", " 0 "));
         d.write("LOG.KV", june_log);
       },
       "",
       "DO YOU WISH TO CHANGE THE ABOVE?",
       "",
       true,
       {"TRAFFIC.806", "LPT1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestDir dir;
    // Undoes the read-only row's mount before the folder goes.
    struct Unmount {
      const TestDir& dir;
      ~Unmount() { ::umount2(dir.path().c_str(), MNT_DETACH); }
    } const unmount{dir};
    c.set_up(dir);
    const auto before = regular_files(dir);
    const Outcome o = run_traffic(dir, c.answers);

    EXPECT_NE(o.status, 0);
    std::string shown = o.out;  // a message and its note may wrap
    std::erase(shown, '\n');
    EXPECT_TRUE(contains(shown, c.message + c.note)) << o.out;
    if (c.input_ended) {
      EXPECT_TRUE(contains(o.err, "The keyboard input ended")) << o.err;
    } else {
      EXPECT_TRUE(contains(o.out, "Hit any key to return to system")) << o.out;
    }
    EXPECT_FALSE(contains(o.out, c.not_shown)) << o.out;
    EXPECT_FALSE(contains(o.out, "DONE."));
    for (const auto& [name, bytes] : before) {
      const auto moved = c.moved.find(name);
      const std::string now = moved == c.moved.end() ? name : moved->second;
      ASSERT_TRUE(dir.exists(now)) << now << " is gone";
      EXPECT_EQ(dir.read(now), bytes) << now << " changed";
    }
    for (const std::string& name : c.created) EXPECT_TRUE(dir.exists(name)) << name;
    for (const std::string& name : c.not_created) {
      EXPECT_FALSE(fs::exists(fs::symlink_status(dir.path() / name))) << name << " left behind";
    }
  }
}

TEST(TrafficFaults, FullDiskLeavesTheSymlinkAndWritesNothingElsewhere) {
  // The report file is replaced by name: a full disk behind it must not
  // turn into a file of another name or a removed link.
  TestDir dir;
  dir.write("TRAFFIC.DAT", "N0CALL\r\nLOG.KV\r\n 0 \r\n 1 \r\n");
  dir.write("LOG.KV", june_log);
  fs::create_symlink("/dev/full", dir.path() / "TRAFFIC.806");
  const Outcome o = run_traffic(dir, "\n");
  EXPECT_NE(o.status, 0);
  EXPECT_TRUE(contains(o.out, "Disk full")) << o.out;
  ASSERT_TRUE(fs::is_symlink(dir.path() / "TRAFFIC.806"));
  EXPECT_EQ(fs::read_symlink(dir.path() / "TRAFFIC.806"), "/dev/full");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"LOG.KV", "TRAFFIC.806", "TRAFFIC.DAT"}));
}

// The program on a pseudo-terminal of its own: keys in, drawing out.
class TerminalRun {
 public:
  explicit TerminalRun(const TestDir& dir) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
    if (slave_ < 0) return;
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    ::ioctl(slave_, TIOCSWINSZ, &size);
    child_ = ::fork();
    if (child_ == 0) {
      ::close(master_);
      ::setsid();
      ::ioctl(slave_, TIOCSCTTY, 0);
      for (int fd = 0; fd < 3; ++fd) ::dup2(slave_, fd);
      if (::chdir(dir.path().c_str()) != 0) ::_exit(126);
      ::execl(TRAFFIC_BINARY, TRAFFIC_BINARY, static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  ~TerminalRun() {
    if (child_ > 0 && status_ < 0) {
      ::kill(child_, SIGKILL);
      ::waitpid(child_, nullptr, 0);
    }
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
  }
  bool started() const { return child_ > 0; }
  const std::string& output() const { return output_; }

  // What the program draws, until `marker` shows (or ten quiet seconds).
  bool read_until(const std::string& marker) {
    while (output_.find(marker) == std::string::npos) {
      if (!read_some(10000)) return false;
    }
    return true;
  }
  void type(const std::string& keys) {
    ASSERT_EQ(::write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  bool raw() const {
    termios t{};
    ::tcgetattr(slave_, &t);
    return (t.c_lflag & (ICANON | ECHO)) == 0;
  }
  bool cooked() const {
    termios t{};
    ::tcgetattr(slave_, &t);
    return (t.c_lflag & ICANON) && (t.c_lflag & ECHO);
  }
  // Waits for the end, draining the output so the program never blocks.
  int finish() {
    int status = 0;
    for (int waited = 0; waited < 3000; ++waited) {
      if (::waitpid(child_, &status, WNOHANG) == child_) {
        while (read_some(0)) {
        }
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return status_;
      }
      read_some(10);
    }
    return -1;
  }

 private:
  bool read_some(int timeout_ms) {
    pollfd p{master_, POLLIN, 0};
    if (::poll(&p, 1, timeout_ms) <= 0) return false;
    char buf[4096];
    const ssize_t n = ::read(master_, buf, sizeof buf);
    if (n <= 0) return false;
    output_.append(buf, static_cast<std::size_t>(n));
    return true;
  }

  int master_ = -1;
  int slave_ = -1;
  pid_t child_ = -1;
  int status_ = -1;
  std::string output_;
};

TEST(TrafficFaults, ErrorStopInRawModeGivesTheTerminalBack) {
  TestDir dir;
  dir.write("TRAFFIC.DAT", "N0CALL\r\nLOG.KV\r\n 0 \r\n 1 \r\n");
  dir.write("LOG.KV", "\x1a");
  const auto before = regular_files(dir);
  TerminalRun run(dir);
  ASSERT_TRUE(run.started());
  ASSERT_TRUE(run.read_until("DO YOU WISH TO CHANGE THE ABOVE?")) << run.output();
  ASSERT_TRUE(run.read_until("\x1b[?25h"));  // the picture is complete
  EXPECT_TRUE(run.raw());
  run.type("\r");
  ASSERT_TRUE(run.read_until("Hit any key to return to system")) << run.output();
  EXPECT_TRUE(run.raw());
  run.type("x");
  EXPECT_NE(run.finish(), 0);
  EXPECT_TRUE(contains(run.output(), "Input past end of file"));
  EXPECT_TRUE(run.cooked());
  // Wrap, attributes and cursor come back as the last thing drawn.
  EXPECT_NE(run.output().find("\x1b[0m\x1b[?7h\x1b[?25h"), std::string::npos);
  EXPECT_EQ(regular_files(dir), before);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif
#else
constexpr bool sanitized = false;
#endif

// Writes `count` bytes `c` in large pieces.
void append_bytes(std::ofstream& out, char c, std::size_t count) {
  const std::string piece(std::size_t{64} << 20, c);
  while (count > 0) {
    const std::size_t n = std::min(count, piece.size());
    out.write(piece.data(), static_cast<std::streamsize>(n));
    count -= n;
  }
}

// The longest run of `c` in a file, line ends inside it skipped: the
// printer breaks a long line at 130 columns.
std::size_t longest_run_in_file(const fs::path& path, char c) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> buf(std::size_t{16} << 20);
  std::size_t run = 0, longest = 0;
  while (in) {
    in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
    for (std::streamsize i = 0; i < in.gcount(); ++i) {
      const char b = buf[static_cast<std::size_t>(i)];
      if (b == c) {
        longest = std::max(longest, ++run);
      } else if (b != '\r' && b != '\n') {
        run = 0;
      }
    }
  }
  return longest;
}

// A station that sent one endless line: the line is a bad line like any
// other, listed whole on the printer, and the month is reported. Under the
// sanitizers the run takes minutes and gigabytes, so only the release build
// runs it.
TEST(TrafficFaults, OneGigabyteLineIsListedWholeAndTheRunEnds) {
  if (sanitized) GTEST_SKIP() << "too slow under the sanitizers; the release build runs it";
  // The reading pass holds a line whole; a 32-bit process has no room for
  // this one and the run ends with its memory message instead.
  if (sizeof(void*) < 8) GTEST_SKIP() << "a 1 GiB line does not fit a 32-bit address space";
  // The native build runs it; an emulator only makes it take minutes.
  if (std::getenv("BBS_EMULATED") != nullptr) GTEST_SKIP() << "the native build runs it";
  constexpr std::size_t giant = std::size_t{1} << 30;
  TestDir dir;
  // The log and the printer copy each hold the whole line.
  if (fs::space(dir.path()).available < 4 * giant)
    GTEST_SKIP() << "needs 4 GiB free in " << dir.path() << " for the log and LPT1";
  dir.write("TRAFFIC.DAT", "N0CALL\r\nLOG.KV\r\n 0 \r\n 0 \r\n");
  const std::string before_line = "880601 01243  3CONNECTED on 0 K0JF\r\n";
  const std::string after_line = "\r\n880601 01263  3DISCONNECTED on 0 K0JF\r\n" + july_line;
  {
    std::ofstream log(dir.path() / "LOG.KV", std::ios::binary);
    log << before_line;
    append_bytes(log, 'A', giant);
    log << after_line;
    ASSERT_TRUE(log.good());
  }
  const auto log_size = fs::file_size(dir.path() / "LOG.KV");
  const Outcome o = run_traffic(dir, "\n");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_TRUE(contains(o.out, "DONE."))
      << o.out.substr(o.out.size() > 2000 ? o.out.size() - 2000 : 0);
  // The log is untouched, the printer got every byte of the line.
  EXPECT_EQ(fs::file_size(dir.path() / "LOG.KV"), log_size);
  EXPECT_EQ(longest_run_in_file(dir.path() / "LOG.KV", 'A'), giant);
  EXPECT_EQ(longest_run_in_file(dir.path() / "LPT1", 'A'), giant);
  EXPECT_TRUE(contains(dir.read("TRAFFIC.806"), "K0JF"));
}

}  // namespace
}  // namespace traffic
