#pragma once
// Taking the reported month out of the log: the old log becomes "LOG.BAK",
// the month's lines go to "LOG." plus characters 2 to 4 of the first line,
// and the log is written anew from the first line of the following month.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/screen.h"
#include "traffic/text/error_stop.h"

namespace traffic {

// The error stop of pruning: what() is the operator's message ("Disk full",
// "File already exists", "Rename across disks", "Bad file name", ...) and
// `location_note` says where it happened and where the old log's lines are,
// e.g. " while writing LOG.806; the whole old log is safe in LOG.BAK".
// Show it after the message.
struct PruneFailure : NotedStop {
  using NotedStop::NotedStop;
};

struct PruneContext {
  // Where "LOG.BAK" and the archive go, and what a relative log name is
  // relative to: the current directory. Tests pass a temp directory.
  std::filesystem::path directory = ".";
  // Called whenever the line count on row 25 changes, so a view can redraw.
  std::function<void()> progress;
};

// The caller has closed every file of the run first (the log it read and
// the report file): this opens the log itself. Writes the messages on the
// screen, the three files, and "DONE." in light green at the end, then
// returns; the caller ends the program. Every failure throws PruneFailure;
// the old log then is untouched under its own name or whole in "LOG.BAK",
// as the note says. SIGINT, SIGTERM or SIGHUP during the copy undo it:
// PruneFailure("Removal interrupted"), the log back under its name unless
// another file took that meanwhile.
void prune_log(platform::Screen& screen, std::string_view log_file_name,
               const PruneContext& context = {});

// Stops with PruneFailure("File already exists") when "LOG.BAK" or the
// archive named by `first_line` is there already, so that a removal that
// cannot succeed stops before anything is printed or written. A first line
// that names no archive passes: prune_log reports it.
void check_removal_room(std::string_view first_line, const std::filesystem::path& directory = ".");

// "LOG." plus characters 2 to 4 of the log's first line. Throws
// PruneFailure("Bad file name") when those characters could name anything
// but a plain file beside the log's backup.
std::string archive_name(std::string_view first_line);

}  // namespace traffic
