// The next run's start after a removal was cut short: each way the files
// can stand, and what it makes of them. (Every state a crash really leaves
// is rebuilt in removal_crash_test.cpp; these are the cases by name.)
#include "traffic/prune/removal_recovery.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "platform/testing/program_run.h"
#include "traffic/prune/prune_log.h"
#include "traffic/prune/removal_journal.h"

namespace traffic {
namespace {

namespace fs = std::filesystem;
using platform::testing::TempFolder;

const std::string old_log = "880601 0001 a\r\n880701 0000 b\r\n";
const std::string june = "880601 0001 a\r\n";
const std::string new_log = "880701 0000 b\r\n";
const std::string begun = journal_text({"LOG.KV", "LOG.806", false});
const std::string swapping = journal_text({"LOG.KV", "LOG.806", true});

// Every name in the folder with its bytes; a second name of a file as
// "= first name".
std::map<std::string, std::string> state_of(const TempFolder& dir) {
  std::map<std::string, std::string> state;
  std::map<std::pair<dev_t, ino_t>, std::string> seen;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    struct stat info {};
    ::stat(entry.path().c_str(), &info);
    const auto [it, first] = seen.emplace(std::make_pair(info.st_dev, info.st_ino), name);
    state[name] = first ? platform::testing::read_file(entry.path()) : "= " + it->second;
  }
  // The first name met is the one the others point to: make that stable.
  for (auto& [name, bytes] : state) {
    if (bytes.rfind("= ", 0) == 0 && bytes.substr(2) > name) {
      const std::string other = bytes.substr(2);
      bytes = state[other];
      state[other] = "= " + name;
    }
  }
  return state;
}

struct Case {
  const char* what;
  std::map<std::string, std::string> files;  // "= NAME": a second name of NAME
  RecoveryOutcome outcome;
  std::map<std::string, std::string> after;  // empty: as before
  const char* stop = "";                     // the failure, when it stops
};

TEST(RemovalRecovery, FinishesOrUndoesByHowFarTheRemovalGot) {
  using O = RecoveryOutcome;
  const Case cases[] = {
      {"no journal", {{"LOG.KV", old_log}}, O::none, {}},
      {"a journal cut short before it had its name",
       {{"LOG.KV", old_log}, {"REMOVAL.JNL.tmp", "traffic rem"}},
       O::none,
       {{"LOG.KV", old_log}}},
      {"begun, LOG.BAK not yet made",
       {{"LOG.KV", old_log}, {"REMOVAL.JNL", begun}},
       O::undone,
       {{"LOG.KV", old_log}}},
      {"copying",
       {{"LOG.KV", old_log},
        {"LOG.BAK", "= LOG.KV"},
        {"LOG.806.tmp", june},
        {"LOG.KV.tmp", "880701"},
        {"REMOVAL.JNL", begun}},
       O::undone,
       {{"LOG.KV", old_log}}},
      {"the swap recorded, the new log's name lost",
       {{"LOG.KV", old_log},
        {"LOG.BAK", "= LOG.KV"},
        {"LOG.806.tmp", june},
        {"LOG.KV.tmp", new_log},
        {"REMOVAL.JNL", swapping}},
       O::undone,
       {{"LOG.KV", old_log}}},
      {"the new log in place",
       {{"LOG.KV", new_log},
        {"LOG.BAK", old_log},
        {"LOG.806.tmp", june},
        {"REMOVAL.JNL", swapping}},
       O::finished,
       {{"LOG.KV", new_log}, {"LOG.BAK", old_log}, {"LOG.806", june}}},
      {"the archive named, the journal left",
       {{"LOG.KV", new_log}, {"LOG.BAK", old_log}, {"LOG.806", june}, {"REMOVAL.JNL", swapping}},
       O::finished,
       {{"LOG.KV", new_log}, {"LOG.BAK", old_log}, {"LOG.806", june}}},
      // Someone else's file took the log's name: the old log stays in LOG.BAK.
      {"begun, and the log replaced by another file",
       {{"LOG.KV", "other\r\n"},
        {"LOG.BAK", old_log},
        {"LOG.806.tmp", june},
        {"REMOVAL.JNL", begun}},
       O::undone,
       {{"LOG.KV", "other\r\n"}, {"LOG.BAK", old_log}}},
      {"the log gone",
       {{"LOG.BAK", old_log}, {"REMOVAL.JNL", begun}},
       O::none,
       {},
       "File not found"},
      {"the swap recorded, LOG.BAK gone",
       {{"LOG.KV", new_log}, {"LOG.806.tmp", june}, {"REMOVAL.JNL", swapping}},
       O::none,
       {},
       "File not found"},
      {"the new log in place, the archive nowhere",
       {{"LOG.KV", new_log}, {"LOG.BAK", old_log}, {"REMOVAL.JNL", swapping}},
       O::none,
       {},
       "File not found"},
      {"a journal that does not read",
       {{"LOG.KV", old_log}, {"LOG.BAK", "= LOG.KV"}, {"REMOVAL.JNL", "traffic removal\n"}},
       O::none,
       {},
       "Journal unreadable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    for (const auto& [name, bytes] : c.files) {
      if (bytes.rfind("= ", 0) != 0) dir.write(name, bytes);
    }
    for (const auto& [name, bytes] : c.files) {
      if (bytes.rfind("= ", 0) == 0) {
        fs::create_hard_link(dir.path() / bytes.substr(2), dir.path() / name);
      }
    }
    const auto before = state_of(dir);

    Recovery recovery;
    std::string stop;
    try {
      recovery = recover_removal(platform::system_disk(), dir.path());
    } catch (const PruneFailure& f) {
      stop = f.what();
    }

    EXPECT_EQ(stop, c.stop);
    EXPECT_EQ(recovery.outcome, c.outcome);
    EXPECT_EQ(state_of(dir), c.after.empty() ? before : c.after);
    EXPECT_EQ(recovery.message.empty(), c.outcome == O::none);
  }
}

// A journal is read only when it is a plain file of a journal's size: a
// pipe would hold the run up and a device or a huge file never end.
TEST(RemovalRecovery, AJournalThatCannotBeOneIsNotRead) {
  const auto stop_of = [](const TempFolder& dir) {
    try {
      recover_removal(platform::system_disk(), dir.path());
    } catch (const PruneFailure& f) {
      return std::string(f.what()) + f.location_note;
    }
    return std::string("no stop");
  };
  {
    TempFolder dir;
    dir.write("LOG.KV", old_log);
    ASSERT_EQ(::mkfifo((dir.path() / "REMOVAL.JNL").c_str(), 0600), 0);
    EXPECT_EQ(stop_of(dir).rfind("Journal unreadable: REMOVAL.JNL is not a plain file", 0), 0u);
  }
  {
    TempFolder dir;
    dir.write("LOG.KV", old_log);
    fs::create_symlink("/dev/zero", dir.path() / "REMOVAL.JNL");
    EXPECT_EQ(stop_of(dir).rfind("Journal unreadable: REMOVAL.JNL is not a plain file", 0), 0u);
  }
  {
    TempFolder dir;
    dir.write("LOG.KV", old_log);
    // A whole journal, then far more than one holds.
    dir.write("REMOVAL.JNL", swapping);
    fs::resize_file(dir.path() / "REMOVAL.JNL", std::uintmax_t{1} << 30);
    EXPECT_EQ(
        stop_of(dir).rfind("Journal unreadable: REMOVAL.JNL does not read as a removal journal", 0),
        0u);
    EXPECT_EQ(platform::testing::read_file(dir.path() / "LOG.KV"), old_log);
  }
}

}  // namespace
}  // namespace traffic
