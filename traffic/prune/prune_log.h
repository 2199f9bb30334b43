#pragma once
// Taking the reported month out of the log: the old log is kept whole as
// "LOG.BAK", the month's lines go to "LOG." plus characters 2 to 4 of the
// first line, and the log goes on from the first line of the following
// month. The log keeps its name throughout: the new log is written under
// another name and takes the log's only when it is whole on the disk, so
// the log is never missing, and lines a BBS adds meanwhile go with it.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk.h"
#include "platform/file_id.h"
#include "platform/screen.h"
#include "traffic/prune/removal_files.h"

namespace traffic {

struct PruneContext {
  // Where "LOG.BAK", the archive and the journal go, and what a relative
  // log name is relative to: the current directory. Tests pass a temp one.
  std::filesystem::path directory = ".";
  // Called whenever the line count on row 25 changes, so a view can redraw.
  std::function<void()> progress;
  // The lines the report took in: no later line goes to the archive, so
  // lines the BBS adds after the report was read stay in the log. None:
  // the month ends only at a line of the following month.
  std::optional<std::uint64_t> month_lines;
  // The file the report was read from; a log that is another file by now
  // is left alone.
  std::optional<platform::FileId> log_id;
  // The disk operations go through this; null: the system's own.
  platform::Disk* disk = nullptr;
  // How long the hand-over waits for a BBS that has the log open just then
  // to let go of it.
  std::chrono::milliseconds writer_patience{500};
};

struct PruneOutcome {
  // Shown before "DONE." and meant for standard error too: a BBS that
  // still writes to the old log, now LOG.BAK.
  std::vector<std::string> warnings;
};

// The caller has closed every file of the run first (the log it read and
// the report file): this opens the log itself. Writes the messages on the
// screen, the files, and "DONE." in light green at the end, then returns;
// the caller ends the program. Every failure throws PruneFailure, whose
// note says how the files stand: untouched, undone, or left for the next
// run to finish (see removal_recovery.h). SIGINT, SIGTERM or SIGHUP during
// the copy undo it: PruneFailure("Removal interrupted").
PruneOutcome prune_log(platform::Screen& screen, std::string_view log_file_name,
                       const PruneContext& context = {});

// Stops with PruneFailure("File already exists") when "LOG.BAK", the
// archive named by `first_line` or a name the removal writes under is
// there already, so that a removal that cannot succeed stops before
// anything is printed or written. A first line that names no archive
// passes: prune_log reports it.
void check_removal_room(std::string_view first_line, std::string_view log_file_name,
                        const std::filesystem::path& directory = ".");

// "LOG." plus characters 2 to 4 of the log's first line. Throws
// PruneFailure("Bad file name") when those characters could name anything
// but a plain file beside the log's backup.
std::string archive_name(std::string_view first_line);

}  // namespace traffic
