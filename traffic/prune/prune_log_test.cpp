#include "traffic/prune/prune_log.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/program_run.h"
#include "traffic/log/log_line.h"
#include "traffic/text/line_reader.h"

namespace traffic {
namespace {

using platform::testing::path_exists;
using platform::testing::read_file;
using TempDir = platform::testing::TempFolder;
using platform::testing::write_file;
using namespace std::string_literals;

// Runs pruning in `dir`; the message and note of a failure, else "".
std::string prune_in(const TempDir& dir, platform::Screen& screen, const std::string& log_name,
                     std::function<void()> progress = {}) {
  try {
    PruneContext context;
    context.directory = dir.path();
    context.progress = std::move(progress);
    prune_log(screen, log_name, context);
  } catch (const PruneFailure& failure) {
    return std::string(failure.what()) + "|" + failure.location_note;
  }
  return "";
}

int row_holding(const platform::Screen& screen, std::string_view text) {
  for (int row = 1; row <= platform::Screen::rows; ++row) {
    if (screen.row_text(row).find(text) != std::string::npos) return row;
  }
  return 0;
}

// Every name in the folder with its bytes.
std::map<std::string, std::string> folder_state(const TempDir& dir) {
  std::map<std::string, std::string> state;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    state[entry.path().filename().string()] = read_file(entry.path());
  }
  return state;
}

std::vector<std::string> names_in(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

struct SplitCase {
  const char* name;
  std::string log;
  const char* archive_name;
  std::string archive;
  std::string new_log;
};

const SplitCase split_cases[] = {
    {"june_and_july",
     "880601 0001 a\r\n880615 1200 b\r\n880630 2359 c\r\n880701 0000 d\r\n880715 0800 e\r\n",
     "LOG.806", "880601 0001 a\r\n880615 1200 b\r\n880630 2359 c\r\n",
     "880701 0000 d\r\n880715 0800 e\r\n"},
    {"december_into_january",
     "881201 0001 a\r\n881231 2359 b\r\n890101 0000 c\r\n890102 0000 d\r\n", "LOG.812",
     "881201 0001 a\r\n881231 2359 b\r\n", "890101 0000 c\r\n890102 0000 d\r\n"},
    // Without a following month the log goes on empty: never missing.
    {"no_following_month", "880601 0001 a\r\n880815 0000 b\r\n880901 0000 c\r\n", "LOG.806",
     "880601 0001 a\r\n880815 0000 b\r\n880901 0000 c\r\n", ""},
    {"one_line", "880601 0001 a\r\n", "LOG.806", "880601 0001 a\r\n", ""},
    {"report_month_after_the_switch", "880601 0001 a\r\n880701 0000 b\r\n880602 0000 c\r\n",
     "LOG.806", "880601 0001 a\r\n", "880701 0000 b\r\n880602 0000 c\r\n"},
    {"last_line_without_line_end", "880601 0001 a\r\n880701 0000 b", "LOG.806", "880601 0001 a\r\n",
     "880701 0000 b\r\n"},
    {"month_not_a_number", "88AB01 0001 a\r\n8812 b\r\n8800 c\r\n880101 d\r\n88 1 e\r\n", "LOG.8AB",
     "88AB01 0001 a\r\n8812 b\r\n8800 c\r\n", "880101 d\r\n88 1 e\r\n"},
    // Only a dated line ends the month: a broken one stays in the archive.
    {"undated_lines_of_the_next_month", "881201 0001 a\r\n8901 b\r\n991\r\nab0101\r\n890101 c\r\n",
     "LOG.812", "881201 0001 a\r\n8901 b\r\n991\r\nab0101\r\n", "890101 c\r\n"},
    // A log whose first line ends in LF goes back with LF alone.
    {"lf_log", "880601 0001 a\n880601 0002 b\r\n880701 0000 c\n", "LOG.806",
     "880601 0001 a\n880601 0002 b\n", "880701 0000 c\n"},
    // Only lines are copied: a lone LF stays inside its line, NULs and
    // everything from a Ctrl-Z on are found only in LOG.BAK.
    {"whole_line_rule",
     "880601 0001 a\r\nb\nc\r\n880701 0\0x\r\n\x1a"
     "880702 junk\r\n"s,
     "LOG.806", "880601 0001 a\r\nb\nc\r\n", "880701 0x\r\n"},
    {"first_line_short", "8\r\n880701 x\r\n880101 y\r\n", "LOG.", "8\r\n880701 x\r\n",
     "880101 y\r\n"},
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class Split : public ::testing::TestWithParam<SplitCase> {};

TEST_P(Split, ArchivesTheMonthAndKeepsTheRest) {
  const SplitCase& c = GetParam();
  TempDir dir;
  write_file(dir / "LOG.KV", c.log);
  platform::Screen screen;

  ASSERT_EQ(prune_in(dir, screen, "LOG.KV"), "");

  EXPECT_EQ(read_file(dir / "LOG.BAK"), c.log);
  EXPECT_EQ(read_file(dir / c.archive_name), c.archive);
  EXPECT_EQ(read_file(dir / "LOG.KV"), c.new_log);
  EXPECT_EQ(names_in(dir), (std::vector<std::string>{c.archive_name, "LOG.BAK", "LOG.KV"}));
  const int done_row = row_holding(screen, "DONE.");
  ASSERT_NE(done_row, 0);
  EXPECT_EQ(screen.row_text(done_row).find("DONE."), 37u);
  EXPECT_EQ(screen.at(done_row, 38).colour, 10);
}

INSTANTIATE_TEST_SUITE_P(Logs, Split, ::testing::ValuesIn(split_cases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// Logs of several blocks, with every kind of line the copy can meet: the
// runs of lines written as they stand must give what line by line gives.
TEST(PruneLog, ALongMixedLogComesOutAsLineByLine) {
  for (const bool lf : {false, true}) {
    std::mt19937 rng(lf ? 7 : 8);
    std::string log = lf ? "880601 0000 first\n" : "880601 0000 first\r\n";
    for (int i = 1; log.size() < 3'500'000; ++i) {
      log += (log.size() < 2'000'000 ? "880615 " : "880702 ") + std::to_string(i);
      const auto r = rng() % 200;
      if (r == 0) log += std::string(1 + rng() % 1'500'000, 'x');
      if (r == 1) log += std::string("a\0b", 3);
      if (r == 2) log += "\nlone";
      if (r == 3) log += "\r";
      log += r == 4 ? "\n" : "\r\n";
    }
    log += "880703 last without an end";

    // The plain rule: each line the reader gives, and its line end.
    std::string archive, new_log;
    LineReader reader(log);
    bool archiving = true;
    while (!reader.at_end()) {
      const std::string_view line = reader.next_line();
      if (archiving && starts_month(line, 7.0f)) archiving = false;
      (archiving ? archive : new_log).append(line).append(lf ? "\n" : "\r\n");
    }

    TempDir dir;
    write_file(dir / "LOG.KV", log);
    platform::Screen screen;
    ASSERT_EQ(prune_in(dir, screen, "LOG.KV"), "");
    EXPECT_EQ(read_file(dir / "LOG.BAK"), log);
    EXPECT_TRUE(read_file(dir / "LOG.806") == archive) << (lf ? "LF" : "CR LF") << " archive";
    EXPECT_TRUE(read_file(dir / "LOG.KV") == new_log) << (lf ? "LF" : "CR LF") << " new log";
  }
}

TEST(PruneLog, ShowsTheMessageAndTheCountEveryTenthLine) {
  TempDir dir;
  std::string log;
  for (int i = 1; i <= 25; ++i) log += "880601 " + std::to_string(1000 + i) + "\r\n";
  write_file(dir / "LOG.KV", log);
  platform::Screen screen;
  std::vector<std::string> counts;
  std::optional<platform::Screen> at_first_count;
  auto record = [&] {
    counts.push_back(screen.row_text(25).substr(29, 20));
    if (!at_first_count) at_first_count = screen;
  };

  ASSERT_EQ(prune_in(dir, screen, "LOG.KV", record), "");

  EXPECT_EQ(counts, (std::vector<std::string>{"Reading line #  10  ", "Reading line #  20  "}))
      << "the count's digits start at column 46";
  ASSERT_TRUE(at_first_count);
  const int message_row = row_holding(*at_first_count, "MODIFYING DATA FILES.  PLEASE WAIT.");
  ASSERT_NE(message_row, 0);
  EXPECT_EQ(at_first_count->row_text(message_row).find("MODIFYING"), 22u);
  EXPECT_EQ(at_first_count->at(message_row, 23).colour, 11);
  // The count stays on the last row until "DONE." follows below it.
  const int count_row = row_holding(screen, "Reading line #  20");
  ASSERT_NE(count_row, 0);
  EXPECT_LT(count_row, row_holding(screen, "DONE."));
}

TEST(PruneLog, OneLineNeverShowsTheCount) {
  TempDir dir;
  write_file(dir / "LOG.KV", "880601 0001\r\n");
  platform::Screen screen;
  int shown = 0;
  ASSERT_EQ(prune_in(dir, screen, "LOG.KV", [&] { ++shown; }), "");
  EXPECT_EQ(shown, 0);
  const int row = row_holding(screen, "Reading line #");
  ASSERT_NE(row, 0);
  EXPECT_EQ(screen.row_text(row).substr(29), "Reading line #" + std::string(37, ' '));
}

// A log named with a directory: LOG.BAK and the archive in the current
// directory, the new log beside the old one.
TEST(PruneLog, LogInAnotherDirectory) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "bbs");
  const std::string log = "880601 0001 a\r\n880701 0000 b\r\n";
  for (const std::string& name : {std::string("bbs/LOG.KV"), dir / "bbs/LOG.KV"}) {
    SCOPED_TRACE(name);
    std::filesystem::remove(dir / "LOG.BAK");
    std::filesystem::remove(dir / "LOG.806");
    write_file(dir / "bbs/LOG.KV", log);
    platform::Screen screen;
    ASSERT_EQ(prune_in(dir, screen, name), "");
    EXPECT_EQ(read_file(dir / "LOG.BAK"), log);
    EXPECT_EQ(read_file(dir / "LOG.806"), "880601 0001 a\r\n");
    EXPECT_EQ(read_file(dir / "bbs/LOG.KV"), "880701 0000 b\r\n");
    EXPECT_FALSE(path_exists(dir / "bbs/LOG.BAK"));
  }
}

// LOG.BAK, the archive (its name comes back every ten years, and it is often
// the only copy of its month), the names the removal writes under first,
// and the journal of a removal not yet ended: none is ever replaced or
// written through; the removal stops before anything changes.
TEST(PruneLog, ANameTheRemovalNeedsThatIsTakenStopsItBeforeAnythingChanges) {
  const std::string log = "880601 0001 a\r\n880701 0000 b\r\n";
  struct Case {
    const char* taken;
    bool link;  // a link that leads elsewhere, not a file
    std::string failure;
    const char* log_name = "LOG.KV";
  };
  const std::string more = " away and run again";
  const Case cases[] = {
      {"LOG.BAK", false,
       "File already exists|: LOG.BAK, needed by the removal; nothing written; move LOG.BAK" +
           more},
      {nullptr, false,
       "File already exists|: LOG.BAK, needed by the removal; nothing written; move LOG.BAK" + more,
       "LOG.BAK"},
      {"LOG.806", false,
       "File already exists|: LOG.806, needed by the removal; nothing written; move LOG.806" +
           more},
      {"LOG.806", true,
       "File already exists|: LOG.806, needed by the removal; nothing written; move LOG.806" +
           more},
      {"LOG.806.tmp", false,
       "File already exists|: LOG.806.tmp, needed by the removal; nothing written; move "
       "LOG.806.tmp" +
           more},
      {"LOG.KV.tmp", false,
       "File already exists|: LOG.KV.tmp, needed by the removal; nothing written; move LOG.KV.tmp" +
           more},
      {"REMOVAL.JNL.tmp", false,
       "File already exists|: REMOVAL.JNL.tmp, needed by the removal; nothing written; move "
       "REMOVAL.JNL.tmp" +
           more},
      {"REMOVAL.JNL", false,
       "File already exists|: REMOVAL.JNL, the journal of another removal; the log is untouched; "
       "run again to finish or undo it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.taken ? c.taken : c.log_name) + (c.link ? " (link)" : ""));
    TempDir dir;
    write_file(dir / c.log_name, log);
    write_file(dir / "elsewhere", "780601 0000 ten years ago\r\n");
    if (c.taken && c.link) std::filesystem::create_symlink("elsewhere", dir / c.taken);
    if (c.taken && !c.link) write_file(dir / c.taken, "780601 0000 ten years ago\r\n");
    const auto before = folder_state(dir);
    platform::Screen screen;

    EXPECT_EQ(prune_in(dir, screen, c.log_name), c.failure);
    EXPECT_EQ(folder_state(dir), before);
    EXPECT_EQ(row_holding(screen, "DONE."), 0);
  }
}

TEST(PruneLog, ANameFromTheLogThatIsNoPlainFileNameStopsBeforeAnythingChanges) {
  struct Case {
    const char* log_name;
    std::string first_line;
    std::string note =
        " in the archive name from the log's first line; the log is untouched; "
        "correct that line and run again";
  };
  const Case cases[] = {
      {"LOG.KV", "8/0601 0001"},  // a path separator
      {"LOG.KV", "8..601 0001"},  // could climb a directory
      {"LOG.KV",
       "8\x01"
       "0601 01"},  // a control character
      {"LOG.KV", "8\\0601 0001"},
      {"LOG.KV", "8 0601 0001"},
      {"LOG.KV", "8BAK01 0001"},  // the archive would be the backup
      // the archive would be the log itself
      {"LOG.806", "880601 0001",
       " in the archive name LOG.806, the log's own name; the log is untouched"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first_line);
    TempDir dir;
    const std::string log = c.first_line + "\r\n880701 0000 b\r\n";
    write_file(dir / c.log_name, log);
    platform::Screen screen;

    const std::string failure = prune_in(dir, screen, c.log_name);

    EXPECT_EQ(failure, "Bad file name|" + c.note);
    EXPECT_EQ(read_file(dir / c.log_name), log);
    EXPECT_EQ(names_in(dir), std::vector<std::string>{c.log_name});
  }
}

TEST(PruneLog, AnEmptyLogStopsBeforeAnythingChanges) {
  TempDir dir;
  write_file(dir / "LOG.KV",
             "\x1a"
             "880601 0001\r\n");
  platform::Screen screen;
  const std::string failure = prune_in(dir, screen, "LOG.KV");
  EXPECT_EQ(failure, "Input past end of file| while reading the log LOG.KV; the log is untouched");
  EXPECT_EQ(names_in(dir), std::vector<std::string>{"LOG.KV"});
}

TEST(PruneLog, ALogOnAnotherFileSystemStaysWhereItIs) {
  TempDir dir;
  TempDir elsewhere("/dev/shm");
  struct stat a {
  }, b{};
  ASSERT_EQ(::stat(dir.path().c_str(), &a), 0);
  ASSERT_EQ(::stat(elsewhere.path().c_str(), &b), 0);
  if (a.st_dev == b.st_dev) GTEST_SKIP() << "/tmp and /dev/shm are one file system here";
  const std::string log = "880601 0001 a\r\n880701 0000 b\r\n";
  write_file(elsewhere / "LOG.KV", log);
  platform::Screen screen;

  const std::string failure = prune_in(dir, screen, elsewhere / "LOG.KV");

  EXPECT_EQ(failure, "Rename across disks| while keeping the log " + elsewhere / "LOG.KV" +
                         " as LOG.BAK; the log is untouched; run in the log's own folder");
  EXPECT_EQ(read_file(elsewhere / "LOG.KV"), log);
  EXPECT_TRUE(names_in(dir).empty());
}

// Lines the BBS adds while the month is removed go into the new log, in
// order, none twice and none into the archive, whatever their month: at the
// tenth and twentieth line of the copy the BBS adds a line by name.
TEST(PruneLog, LinesTheBBSAddsDuringTheRemovalGoIntoTheNewLog) {
  // Thirty lines of June, so that the BBS adds its lines during the copy.
  std::string june, june_lf;
  for (int i = 0; i < 30; ++i) june += "880601 1200 june " + std::to_string(i) + "\r\n";
  for (int i = 0; i < 30; ++i) june_lf += "880601 1200 june " + std::to_string(i) + "\n";
  struct Case {
    const char* what;
    std::string log;
    std::optional<std::uint64_t> month_lines;
    std::vector<std::string> added;
    std::string archive;
    std::string new_log;
  };
  const Case cases[] = {
      {"into July",
       june + "880701 0000 july\r\n",
       30,
       {"880701 0100 one\r\n", "880701 0101 two\r\n"},
       june,
       "880701 0000 july\r\n880701 0100 one\r\n880701 0101 two\r\n"},
      // June and August of a past year: the report read June to its end,
      // and what comes after it is not the month's, whatever its date.
      {"after a month without its following month",
       june,
       30,
       {"881215 0100 one\r\n", "880601 0101 two\r\n"},
       june,
       "881215 0100 one\r\n880601 0101 two\r\n"},
      // A line the BBS was still writing when the removal began is
      // copied whole, once it is whole.
      {"a line cut short at the start",
       june + "880701 0000 jul",
       30,
       {"y\r\n", "880701 0101 two\r\n"},
       june,
       "880701 0000 july\r\n880701 0101 two\r\n"},
      {"a line cut short after its CR",
       june + "880701 0000 july\r",
       30,
       {"\n", "880701 0101 two\r\n"},
       june,
       "880701 0000 july\r\n880701 0101 two\r\n"},
      {"a line longer than the part looked at for its end",
       june + "880701 0000 " + std::string(200000, 'x'),
       30,
       {"y\r\n", "880701 0101 two\r\n"},
       june,
       "880701 0000 " + std::string(200000, 'x') + "y\r\n880701 0101 two\r\n"},
      {"a log of LF line ends",
       june_lf + "880701 0000 jul",
       30,
       {"y\n", "880701 0101 two\n"},
       june_lf,
       "880701 0000 july\n880701 0101 two\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::string log = c.log;
    write_file(dir / "LOG.KV", log);
    platform::Screen screen;
    std::size_t calls = 0;
    PruneContext context;
    context.directory = dir.path();
    context.month_lines = c.month_lines;
    context.progress = [&] {
      if (calls < c.added.size()) {
        std::ofstream out(dir / "LOG.KV", std::ios::binary | std::ios::app);
        out << c.added[calls];
      }
      ++calls;
    };
    prune_log(screen, "LOG.KV", context);

    EXPECT_EQ(read_file(dir / "LOG.806"), c.archive);
    EXPECT_EQ(read_file(dir / "LOG.KV"), c.new_log);
    EXPECT_EQ(read_file(dir / "LOG.BAK"), log + c.added[0] + c.added[1]);
  }
}

// A BBS that opens the log by name for each line, writing as fast as it
// can before, during and after the removal: every line it writes is in the
// new log once, in order, whichever file it went to first.
TEST(PruneLog, ABBSWritingByNameAllTheTimeLosesNoLine) {
  std::string log;
  for (int i = 0; i < 20000; ++i) log += "880601 1200 june " + std::to_string(i) + "\r\n";
  log += "880701 0000 july\r\n";
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    TempDir dir;
    write_file(dir / "LOG.KV", log);
    std::atomic<bool> stop{false};
    int written = 0;
    std::thread board([&] {
      const std::string path = dir / "LOG.KV";
      while (!stop) {
        const std::string line = "880701 0100 line " + std::to_string(written + 1) + "\r\n";
        const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) continue;
        if (::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size())) ++written;
        ::close(fd);
      }
    });
    platform::Screen screen;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const std::string failure = prune_in(dir, screen, "LOG.KV");
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    stop = true;
    board.join();
    ASSERT_EQ(failure, "");

    std::string expected = "880701 0000 july\r\n";
    for (int i = 1; i <= written; ++i) expected += "880701 0100 line " + std::to_string(i) + "\r\n";
    const std::string kept = read_file(dir / "LOG.KV");
    EXPECT_TRUE(kept == expected) << written << " lines written; LOG.KV holds "
                                  << std::count(kept.begin(), kept.end(), '\n') - 1;
  }
}

// The new log is the BBS's to write: it gets the old log's permissions.
TEST(PruneLog, TheNewLogKeepsTheLogsPermissions) {
  TempDir dir;
  write_file(dir / "LOG.KV", "880601 0001 a\r\n880701 0000 b\r\n");
  ASSERT_EQ(::chmod((dir / "LOG.KV").c_str(), 0604), 0);
  const mode_t mask = ::umask(022);
  platform::Screen screen;
  const std::string failure = prune_in(dir, screen, "LOG.KV");
  ::umask(mask);
  ASSERT_EQ(failure, "");
  struct stat info {};
  ASSERT_EQ(::stat((dir / "LOG.KV").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0604u);
}

// A signal during the copy undoes the removal: what the run made goes, and
// the log, which never lost its name, is as it was.
TEST(PruneLog, ASignalDuringTheCopyUndoesTheRemoval) {
  struct Case {
    const char* what;
    int sig;
    int june_lines;  // June ends before the signal: the new log was begun
  };
  const Case cases[] = {
      {"Ctrl-C while writing the archive", SIGINT, 30},
      {"SIGTERM while writing the new log", SIGTERM, 5},
      {"a hang-up", SIGHUP, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::string log;
    for (int i = 0; i < c.june_lines; ++i) log += "880601 1200 a line of the report month\r\n";
    for (int i = 0; i < 30; ++i) log += "880701 0000 a line of the next month\r\n";
    write_file(dir / "LOG.KV", log);
    platform::Screen screen;
    int calls = 0;

    const std::string failure = prune_in(dir, screen, "LOG.KV", [&] {
      if (++calls == 1) ::raise(c.sig);
    });

    EXPECT_EQ(failure, "Removal interrupted|: undone, LOG.KV is back as it was");
    EXPECT_EQ(calls, 1) << "the copy went on after the signal";
    EXPECT_EQ(names_in(dir), std::vector<std::string>{"LOG.KV"});
    EXPECT_EQ(read_file(dir / "LOG.KV"), log);
    EXPECT_EQ(row_holding(screen, "DONE."), 0);
  }
}

// A small file system of its own, so that the new log runs out of room.
class SmallFileSystem {
 public:
  explicit SmallFileSystem(const std::string& where, const char* size) : where_(where) {
    mounted_ =
        ::mount("tmpfs", where.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) == 0;
  }
  ~SmallFileSystem() {
    if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }

 private:
  std::string where_;
  bool mounted_ = false;
};

// Out of room for the archive or for the new log: the removal is undone,
// and the log, which never lost its name, is as it was.
TEST(PruneLog, AFullDiskUndoesTheRemoval) {
  std::string june = "880601 0001 a\r\n", july = "880701 0000 b\r\n";
  while (june.size() < 40 * 1024) june += "880601 1200 a line of the report month\r\n";
  std::string long_july = "880601 0001 a\r\n";
  while (long_july.size() < 40 * 1024) long_july += "880701 1200 a line of the following month\r\n";
  struct Case {
    const char* what;
    std::string log;
    std::string failure;
  };
  const Case cases[] = {
      {"the archive", june + july,
       "Disk full| while writing the archive LOG.806; undone, the log LOG.KV is untouched; make "
       "room and run again"},
      {"the new log", long_july,
       "Disk full| while writing the new log LOG.KV; undone, the log LOG.KV is untouched; make "
       "room and run again"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    SmallFileSystem small(dir.path().string(), "64k");
    if (!small.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
    write_file(dir / "LOG.KV", c.log);
    platform::Screen screen;

    EXPECT_EQ(prune_in(dir, screen, "LOG.KV"), c.failure);
    EXPECT_EQ(names_in(dir), std::vector<std::string>{"LOG.KV"});
    EXPECT_EQ(read_file(dir / "LOG.KV"), c.log);
    EXPECT_EQ(row_holding(screen, "DONE."), 0);
  }
}

}  // namespace
}  // namespace traffic
