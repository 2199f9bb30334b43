// Handing the log's name to the new log, leases held.
#include "traffic/prune/log_handover.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <optional>
#include <thread>

#include "platform/file_error.h"
#include "platform/file_lease.h"
#include "platform/open_writers.h"
#include "traffic/prune/removal_journal.h"
#include "traffic/text/line_reader.h"

namespace traffic {
namespace {

// The bytes of `file` from `from` to its end now.
std::string rest_of(const platform::FileReader& file, std::uint64_t from) {
  std::string bytes;
  constexpr std::size_t step = std::size_t{1} << 16;
  for (;;) {
    const std::size_t had = bytes.size();
    bytes.resize(had + step);
    const std::size_t got = file.read_at(bytes.data() + had, step, from + had);
    bytes.resize(had + got);
    if (got == 0) return bytes;
  }
}

}  // namespace

std::uint64_t hand_over(platform::Disk& disk, const RemovalFiles& files,
                        const platform::FileReader& old, platform::FileWriter& new_log,
                        MonthCopy& copy, const HandoverPlan& plan, bool& swapped) {
  // The slow parts before anyone is held: the new log on its way to the
  // disk, and the names made so far (LOG.BAK first of all) on it.
  new_log.write_back();
  platform::sync_folder(disk, files.folder);
  if (files.log_folder != files.folder) platform::sync_folder(disk, files.log_folder);

  const platform::IgnoredSignal lease_breaks(SIGIO);
  using Lease = platform::FileLease;
  // Nobody else knows the new log's name yet: the lease is had at once.
  std::optional<Lease> new_lease =
      Lease::take(new_log.descriptor(), Lease::Kind::write, std::chrono::milliseconds(0));
  std::optional<Lease> old_lease = Lease::take(old.descriptor(), Lease::Kind::read, plan.patience);

  std::uint64_t end = plan.from;
  bool read_on = plan.read_on;
  // Copies what the old log holds after `end`; false when that is nothing.
  const auto carry = [&] {
    if (!read_on) return false;
    std::string bytes = rest_of(old, end);
    if (bytes.empty()) return false;
    char before = '\0';
    if (end != 0) old.read_at(&before, 1, end - 1);
    end += bytes.size();
    LineReader reader = LineReader::continuing(std::move(bytes), plan.lf_line_ends, before == '\r');
    copy_lines(reader, copy);
    read_on = !reader.ended_at_ctrl_z();
    return true;
  };

  carry();
  copy.end_archive();
  new_log.sync();
  record_swap(disk, files);
  if (disk.rename(files.new_log_unfinished.c_str(), files.log.c_str()) != 0) {
    throw platform::FileError(errno, platform::FileOp::rename, files.log);
  }
  swapped = true;
  platform::sync_folder(disk, files.log_folder);

  // A BBS that opened the old log just before the name changed hands was
  // held in open(): let go, it writes that line to the old log and closes
  // it. The lease comes back once no writer has the old log open, and the
  // line follows while the new log's lease still holds the BBS's next one.
  // One that was on its way into open() then comes to the lease a moment
  // later: when the log grew during the removal, it is waited for a while,
  // and let go the same way.
  const bool written_to = end > plan.start_size;
  const auto quiet_until = std::chrono::steady_clock::now() + std::chrono::milliseconds(20);
  for (;;) {
    if (old_lease) {
      old_lease->release();
      old_lease = Lease::take(old.descriptor(), Lease::Kind::read, plan.patience);
    }
    if (carry()) new_log.sync();
    if (!old_lease) break;
    while (written_to && !old_lease->waited_for() &&
           std::chrono::steady_clock::now() < quiet_until) {
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    if (!old_lease->waited_for()) break;
  }
  return end;
}

void take_owner_and_mode(const platform::FileWriter& new_log, const platform::FileReader& old) {
  struct stat info {};
  if (::fstat(old.descriptor(), &info) != 0) return;
  // Only root may give a file away; for anyone else it is theirs already.
  (void)::fchown(new_log.descriptor(), info.st_uid, info.st_gid);
  (void)::fchmod(new_log.descriptor(), info.st_mode & 07777);
}

std::vector<std::string> writer_warnings(const platform::FileReader& old, std::uint64_t copied_end,
                                         std::string_view log_name) {
  const std::string remedy = "; restart the BBS, or have it open its log anew";
  std::vector<std::string> warnings;
  for (const platform::OpenWriter& writer : platform::open_writers(old.id())) {
    warnings.push_back("Warning: " + writer.name + " (process " + std::to_string(writer.pid) +
                       ") still writes to the old log, now LOG.BAK, not to " +
                       std::string(log_name) + remedy);
  }
  std::uint64_t size = copied_end;
  try {
    size = old.size();
  } catch (const platform::FileError&) {
    // Nothing more to tell than the writers above.
  }
  if (warnings.empty() && size > copied_end) {
    warnings.push_back("Warning: lines were added to the old log after " + std::string(log_name) +
                       " took over; they are only in LOG.BAK" + remedy);
  }
  return warnings;
}

}  // namespace traffic
