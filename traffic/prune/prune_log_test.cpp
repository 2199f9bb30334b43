#include "traffic/prune/prune_log.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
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
    prune_log(screen, log_name, PruneContext{dir.path(), std::move(progress)});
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
  bool has_new_log;
  std::string new_log;
};

const SplitCase split_cases[] = {
    {"june_and_july",
     "880601 0001 a\r\n880615 1200 b\r\n880630 2359 c\r\n880701 0000 d\r\n880715 0800 e\r\n",
     "LOG.806", "880601 0001 a\r\n880615 1200 b\r\n880630 2359 c\r\n", true,
     "880701 0000 d\r\n880715 0800 e\r\n"},
    {"december_into_january",
     "881201 0001 a\r\n881231 2359 b\r\n890101 0000 c\r\n890102 0000 d\r\n", "LOG.812",
     "881201 0001 a\r\n881231 2359 b\r\n", true, "890101 0000 c\r\n890102 0000 d\r\n"},
    {"no_following_month", "880601 0001 a\r\n880815 0000 b\r\n880901 0000 c\r\n", "LOG.806",
     "880601 0001 a\r\n880815 0000 b\r\n880901 0000 c\r\n", false, ""},
    {"one_line", "880601 0001 a\r\n", "LOG.806", "880601 0001 a\r\n", false, ""},
    {"report_month_after_the_switch", "880601 0001 a\r\n880701 0000 b\r\n880602 0000 c\r\n",
     "LOG.806", "880601 0001 a\r\n", true, "880701 0000 b\r\n880602 0000 c\r\n"},
    {"last_line_without_line_end", "880601 0001 a\r\n880701 0000 b", "LOG.806", "880601 0001 a\r\n",
     true, "880701 0000 b\r\n"},
    {"month_not_a_number", "88AB01 0001 a\r\n8812 b\r\n8800 c\r\n880101 d\r\n88 1 e\r\n", "LOG.8AB",
     "88AB01 0001 a\r\n8812 b\r\n8800 c\r\n", true, "880101 d\r\n88 1 e\r\n"},
    // Only a dated line ends the month: a broken one stays in the archive.
    {"undated_lines_of_the_next_month", "881201 0001 a\r\n8901 b\r\n991\r\nab0101\r\n890101 c\r\n",
     "LOG.812", "881201 0001 a\r\n8901 b\r\n991\r\nab0101\r\n", true, "890101 c\r\n"},
    // A log whose first line ends in LF goes back with LF alone.
    {"lf_log", "880601 0001 a\n880601 0002 b\r\n880701 0000 c\n", "LOG.806",
     "880601 0001 a\n880601 0002 b\n", true, "880701 0000 c\n"},
    // Only lines are copied: a lone LF stays inside its line, NULs and
    // everything from a Ctrl-Z on are found only in LOG.BAK.
    {"whole_line_rule",
     "880601 0001 a\r\nb\nc\r\n880701 0\0x\r\n\x1a"
     "880702 junk\r\n"s,
     "LOG.806", "880601 0001 a\r\nb\nc\r\n", true, "880701 0x\r\n"},
    {"first_line_short", "8\r\n880701 x\r\n880101 y\r\n", "LOG.", "8\r\n880701 x\r\n", true,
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
  ASSERT_EQ(path_exists(dir / "LOG.KV"), c.has_new_log);
  if (c.has_new_log) {
    EXPECT_EQ(read_file(dir / "LOG.KV"), c.new_log);
  }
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

TEST(PruneLog, AnExistingBackupStopsBeforeAnythingChanges) {
  const std::string log = "880601 0001 a\r\n880701 0000 b\r\n";
  struct Case {
    const char* log_name;
    const char* other_backup;  // nullptr: the log itself is named LOG.BAK
  };
  for (const Case& c : {Case{"LOG.KV", "last month\r\n"}, Case{"LOG.BAK", nullptr}}) {
    SCOPED_TRACE(c.log_name);
    TempDir dir;
    write_file(dir / c.log_name, log);
    if (c.other_backup) write_file(dir / "LOG.BAK", c.other_backup);
    platform::Screen screen;

    const std::string failure = prune_in(dir, screen, c.log_name);

    EXPECT_EQ(failure, "File already exists| while renaming the log " + std::string(c.log_name) +
                           " to LOG.BAK; the log is untouched; move LOG.BAK away and run again");
    EXPECT_EQ(read_file(dir / c.log_name), log);
    if (c.other_backup) {
      EXPECT_EQ(read_file(dir / "LOG.BAK"), c.other_backup);
    }
    EXPECT_FALSE(path_exists(dir / "LOG.806"));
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

  EXPECT_EQ(failure, "Rename across disks| while renaming the log " + elsewhere / "LOG.KV" +
                         " to LOG.BAK; the log is untouched; run in the log's own folder");
  EXPECT_EQ(read_file(elsewhere / "LOG.KV"), log);
  EXPECT_TRUE(names_in(dir).empty());
}

// The old log went to LOG.BAK, so a file that takes the log's name during
// the copy (the BBS starting a new log) is someone else's: kept as it is.
TEST(PruneLog, ALogCreatedDuringTheCopyIsNeverReplaced) {
  TempDir dir;
  std::string log;
  for (int i = 0; i < 30; ++i) log += "880601 1200 a line of the report month\r\n";
  log += "880701 0000 b\r\n";
  write_file(dir / "LOG.KV", log);
  platform::Screen screen;
  bool created = false;

  const std::string failure = prune_in(dir, screen, "LOG.KV", [&] {
    if (created) return;
    write_file(dir / "LOG.KV", "880701 0001 the BBS's own new log\r\n");
    created = true;
  });

  ASSERT_TRUE(created);
  EXPECT_EQ(failure,
            "File already exists| while writing the new log LOG.KV; the whole old log is safe in "
            "LOG.BAK");
  EXPECT_EQ(read_file(dir / "LOG.KV"), "880701 0001 the BBS's own new log\r\n");
  EXPECT_EQ(read_file(dir / "LOG.BAK"), log);
  EXPECT_EQ(row_holding(screen, "DONE."), 0);
}

// A signal during the copy undoes the removal: what the run made goes, and
// the old log comes back under its name unless another file took it.
TEST(PruneLog, ASignalDuringTheCopyUndoesTheRemoval) {
  struct Case {
    const char* what;
    int sig;
    int june_lines;  // June ends before the signal: the new log was begun
    bool name_taken;
    std::string failure;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"Ctrl-C while writing the archive",
       SIGINT,
       30,
       false,
       "Removal interrupted|: undone, LOG.KV is back as it was",
       {"LOG.KV"}},
      {"SIGTERM while writing the new log",
       SIGTERM,
       5,
       false,
       "Removal interrupted|: undone, LOG.KV is back as it was",
       {"LOG.KV"}},
      {"a hang-up after a new log took the name",
       SIGHUP,
       30,
       true,
       "Removal interrupted|: LOG.KV was taken meanwhile; the whole old log is safe in LOG.BAK",
       {"LOG.BAK", "LOG.KV"}},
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
      if (++calls > 1) return;
      if (c.name_taken) write_file(dir / "LOG.KV", "someone else's\r\n");
      ::raise(c.sig);
    });

    EXPECT_EQ(failure, c.failure);
    EXPECT_EQ(calls, 1) << "the copy went on after the signal";
    EXPECT_EQ(names_in(dir), c.names);
    EXPECT_EQ(read_file(dir / "LOG.KV"), c.name_taken ? "someone else's\r\n" : log);
    if (c.name_taken) {
      EXPECT_EQ(read_file(dir / "LOG.BAK"), log);
    }
    EXPECT_EQ(row_holding(screen, "DONE."), 0);
  }
}

// The archive is often the only copy of its month, and its name comes back
// every ten years: a file under it, or a link, is never written through.
TEST(PruneLog, AnExistingArchiveIsNeverReplaced) {
  const std::string log = "880601 0001 a\r\n880701 0000 b\r\n";
  for (const bool link : {false, true}) {
    SCOPED_TRACE(link ? "link to a file" : "file");
    TempDir dir;
    write_file(dir / "LOG.KV", log);
    write_file(dir / "old", "780601 0000 ten years ago\r\n");
    if (link) {
      std::filesystem::create_symlink("old", dir / "LOG.806");
    } else {
      std::filesystem::copy_file(dir / "old", dir / "LOG.806");
    }
    platform::Screen screen;

    const std::string failure = prune_in(dir, screen, "LOG.KV");

    EXPECT_EQ(failure,
              "File already exists| while writing the archive LOG.806; the whole old log is safe "
              "in LOG.BAK");
    EXPECT_EQ(read_file(dir / "LOG.806"), "780601 0000 ten years ago\r\n");
    EXPECT_EQ(read_file(dir / "LOG.BAK"), log);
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

TEST(PruneLog, AFullDiskWhileWritingTheArchiveLeavesTheWholeLogInTheBackup) {
  TempDir dir;
  SmallFileSystem small(dir.path().string(), "64k");
  if (!small.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
  std::string log;
  while (log.size() < 40 * 1024) log += "880601 1200 a line of the report month\r\n";
  log += "880701 0000 b\r\n";
  write_file(dir / "LOG.KV", log);
  platform::Screen screen;

  const std::string failure = prune_in(dir, screen, "LOG.KV");

  EXPECT_EQ(failure,
            "Disk full| while writing the archive LOG.806; the whole old log is safe in LOG.BAK");
  EXPECT_EQ(read_file(dir / "LOG.BAK"), log);
  EXPECT_EQ(row_holding(screen, "DONE."), 0);
}

TEST(PruneLog, AFullDiskWhileWritingTheNewLogLeavesTheWholeLogInTheBackup) {
  TempDir dir;
  SmallFileSystem small(dir.path().string(), "64k");
  if (!small.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
  std::string log = "880601 0001 a\r\n";
  while (log.size() < 40 * 1024) log += "880701 1200 a line of the following month\r\n";
  write_file(dir / "LOG.KV", log);
  platform::Screen screen;

  const std::string failure = prune_in(dir, screen, "LOG.KV");

  EXPECT_EQ(failure,
            "Disk full| while writing the new log LOG.KV; the whole old log is safe in LOG.BAK");
  EXPECT_EQ(read_file(dir / "LOG.BAK"), log);
  EXPECT_EQ(read_file(dir / "LOG.806"), "880601 0001 a\r\n");
}

}  // namespace
}  // namespace traffic
