// Every state a crash or a power cut can leave while the month is removed,
// rebuilt from the removal's own disk operations, and the next run's start
// on each: the log is never missing, no line is lost or kept twice, and the
// next run ends with the month removed, unattended. Dropping any one sync,
// or naming a file before its sync, must break one of these.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "platform/testing/crash_states.h"
#include "platform/testing/program_run.h"
#include "traffic/prune/prune_log.h"
#include "traffic/prune/removal_recovery.h"

namespace traffic {
namespace {

namespace fs = std::filesystem;
using platform::testing::CrashState;
using platform::testing::DiskOp;
using platform::testing::FolderModel;
using platform::testing::TempFolder;

std::vector<std::string> numbered(const std::string& stamp, const std::string& what, int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) lines.push_back(stamp + " " + what + " " + std::to_string(i));
  return lines;
}

std::string text_of(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

// The month's lines, the next month's, and two lines the BBS adds during
// the copy, after the part of the log the copy reads on its second thread.
const std::vector<std::string> june = numbered("880615 1200", "june line", 30);
const std::vector<std::string> july = numbered("880702 0800", "july line", 20);
const std::vector<std::string> board = numbered("880715 2359", "the BBS's line", 2);
const std::string log_text = text_of(june) + text_of(july);

std::set<std::string> lines_in(const fs::path& file) {
  std::set<std::string> lines;
  if (!platform::testing::path_exists(file)) return lines;
  const std::string text = platform::testing::read_file(file);
  for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) {
    lines.insert(text.substr(at, end - at));
  }
  return lines;
}

std::string read_or_none(const fs::path& file) {
  return platform::testing::path_exists(file) ? platform::testing::read_file(file) : "(none)";
}

PruneContext context_in(const fs::path& dir) {
  PruneContext context;
  context.directory = dir;
  context.month_lines = june.size();
  return context;
}

// The removal of June, the BBS adding its lines at the 10th and 20th line.
platform::testing::RecordingDisk record_removal(const TempFolder& dir) {
  platform::testing::write_file(dir / "LOG.KV", log_text);
  platform::testing::RecordingDisk disk(dir.path());
  PruneContext context = context_in(dir.path());
  context.disk = &disk;
  std::size_t added = 0;
  context.progress = [&] {
    if (added < board.size()) disk.outside_append("LOG.KV", board[added++] + "\r\n");
  };
  platform::Screen screen;
  prune_log(screen, "LOG.KV", context);
  return disk;
}

// What is wrong with the state right after the crash, then after the next
// run's start (finishing or undoing) and, when that leaves the month in
// the log, the next removal: "" when nothing.
std::string fault_in(const CrashState& state, const std::vector<DiskOp>& ops) {
  TempFolder dir;
  platform::testing::materialize(state.folder, dir.path());
  std::vector<std::string> added;
  for (std::size_t i = 0; i < state.ops_done; ++i) {
    if (ops[i].kind == DiskOp::Kind::outside) {
      added.push_back(ops[i].bytes.substr(0, ops[i].bytes.size() - 2));
    }
  }

  const fs::path log = dir.path() / "LOG.KV";
  if (!platform::testing::path_exists(log)) return "LOG.KV is missing";
  const auto in_log = lines_in(log), in_backup = lines_in(dir.path() / "LOG.BAK"),
             in_archive = lines_in(dir.path() / "LOG.806");
  std::vector<std::string> every = june;
  every.insert(every.end(), july.begin(), july.end());
  every.insert(every.end(), added.begin(), added.end());
  for (const std::string& line : every) {
    if (!in_log.count(line) && !in_backup.count(line)) return "lost: " + line;
    if (in_log.count(line) && in_archive.count(line)) return "in LOG.KV and LOG.806: " + line;
  }

  platform::Screen screen;
  try {
    const Recovery recovery = recover_removal(platform::system_disk(), dir.path());
    if (recovery.outcome != RecoveryOutcome::finished &&
        !platform::testing::path_exists(dir.path() / "LOG.806")) {
      prune_log(screen, "LOG.KV", context_in(dir.path()));
    }
  } catch (const PruneFailure& f) {
    return std::string("the next run stopped: ") + f.what() + f.location_note;
  }
  std::vector<std::string> rest = july;
  rest.insert(rest.end(), added.begin(), added.end());
  if (read_or_none(dir.path() / "LOG.806") != text_of(june)) return "LOG.806 is not June";
  if (read_or_none(log) != text_of(rest)) return "LOG.KV is not the rest";
  if (read_or_none(dir.path() / "LOG.BAK") != log_text + text_of(added)) {
    return "LOG.BAK is not the whole old log";
  }
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    if (name != "LOG.KV" && name != "LOG.BAK" && name != "LOG.806") return "left behind: " + name;
  }
  return "";
}

// Every fault over every state, the first few of them.
std::vector<std::string> faults(const FolderModel& start, const std::vector<DiskOp>& ops,
                                std::size_t enough) {
  std::vector<std::string> found;
  for (const std::size_t loose : platform::testing::never_durable(ops)) {
    found.push_back("operation " + std::to_string(loose) + " is never made durable");
  }
  for (const CrashState& state : platform::testing::crash_states(start, ops)) {
    if (found.size() >= enough) break;
    const std::string fault = fault_in(state, ops);
    if (!fault.empty()) found.push_back(state.description + ": " + fault);
  }
  return found;
}

TEST(RemovalCrash, EveryStateACrashLeavesKeepsEveryLineAndTheNextRunEndsTheRemoval) {
  TempFolder dir;
  const auto disk = record_removal(dir);
  const auto& ops = disk.ops();
  ASSERT_EQ(std::count_if(ops.begin(), ops.end(),
                          [](const DiskOp& op) { return op.kind == DiskOp::Kind::outside; }),
            2)
      << "the BBS's lines were not added during the copy";
  const std::size_t states = platform::testing::crash_states(disk.start(), ops).size();

  const std::vector<std::string> found = faults(disk.start(), ops, 20);
  std::string list;
  for (const std::string& f : found) list += "\n  " + f;
  EXPECT_TRUE(found.empty()) << found.size() << " of " << states << " states break:" << list;
  std::cout << "[ states   ] " << ops.size() << " disk operations, " << states
            << " crash states checked, " << found.size() << " breaking\n";
}

// A sync left out, or a name given before the sync of what it names: some
// state must break, or the test could not tell a safe removal from one.
TEST(RemovalCrash, EachSyncAndEachSyncBeforeANameIsNeeded) {
  TempFolder dir;
  const auto disk = record_removal(dir);
  const auto& ops = disk.ops();
  int syncs = 0, namings = 0;
  for (std::size_t s = 0; s < ops.size(); ++s) {
    if (ops[s].changes_state()) continue;
    ++syncs;
    std::vector<DiskOp> without = ops;
    without.erase(without.begin() + static_cast<std::ptrdiff_t>(s));
    EXPECT_FALSE(faults(disk.start(), without, 1).empty())
        << "nothing breaks without operation " << s << " (a sync of " << ops[s].path << ")";
  }
  for (std::size_t r = 0; r < ops.size(); ++r) {
    if (ops[r].kind != DiskOp::Kind::rename && ops[r].kind != DiskOp::Kind::rename_no_replace) {
      continue;
    }
    // The file the rename names, and the last sync of it before.
    FolderModel m = disk.start();
    for (std::size_t i = 0; i < r; ++i) platform::testing::apply(m, ops[i]);
    const int file = m.names.at(ops[r].path);
    std::size_t sync = r;
    for (std::size_t i = 0; i < r; ++i) {
      if (ops[i].kind == DiskOp::Kind::sync && ops[i].file == file) sync = i;
    }
    if (sync == r) continue;
    ++namings;
    std::vector<DiskOp> early = ops;
    const DiskOp naming = early[r];
    early.erase(early.begin() + static_cast<std::ptrdiff_t>(r));
    early.insert(early.begin() + static_cast<std::ptrdiff_t>(sync), naming);
    EXPECT_FALSE(faults(disk.start(), early, 1).empty())
        << "nothing breaks when " << ops[r].to << " is named before its sync";
  }
  EXPECT_GE(syncs, 8);
  EXPECT_EQ(namings, 3) << "the journal, the new log and the archive";
}

}  // namespace
}  // namespace traffic
