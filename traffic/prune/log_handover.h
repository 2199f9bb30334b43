#pragma once
// The moment the new log takes the log's name while a BBS may be writing
// to the log. Leases hold a BBS that opens the log for each line inside
// open() while the lines it added last are copied and the name changes
// hands; a BBS held there then adds its line to the old log, and that line
// follows into the new log before the BBS may open the new one. Without
// leases (a BBS that keeps the log open, a file of another owner, a file
// system without them) the same steps run without holding anyone, so a
// line that comes at the wrong moment is found only in LOG.BAK.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/disk.h"
#include "platform/file_reader.h"
#include "platform/file_writer.h"
#include "traffic/prune/month_copy.h"
#include "traffic/prune/removal_files.h"

namespace traffic {

struct HandoverPlan {
  std::uint64_t from = 0;        // the old log is copied up to here
  std::uint64_t start_size = 0;  // its size when the removal began
  bool read_on = true;           // false after a Ctrl-Z: nothing after it is a line
  bool lf_line_ends = false;
  // How long to wait for a BBS that has the log open just then.
  std::chrono::milliseconds patience{500};
};

// Copies the rest of `old`, ends the archive, puts the new log in place
// under the log's name and copies what followed; every step on the disk
// before the next. `swapped` is set once the new log has the log's name.
// Returns where the old log's copied bytes end. Throws platform::FileError.
std::uint64_t hand_over(platform::Disk& disk, const RemovalFiles& files,
                        const platform::FileReader& old, platform::FileWriter& new_log,
                        MonthCopy& copy, const HandoverPlan& plan, bool& swapped);

// The new log takes the old log's owner, group and permissions, as far as
// this process may give them.
void take_owner_and_mode(const platform::FileWriter& new_log, const platform::FileReader& old);

// What the operator must hear once the log has changed hands: a BBS that
// still writes to the old log, now LOG.BAK, or lines that reached it after
// `copied_end`.
std::vector<std::string> writer_warnings(const platform::FileReader& old, std::uint64_t copied_end,
                                         std::string_view log_name);

}  // namespace traffic
