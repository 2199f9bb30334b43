// Finishing or undoing the removal a journal tells of.
#include "traffic/prune/removal_recovery.h"

#include <optional>

#include "platform/file_id.h"
#include "traffic/prune/removal_files.h"
#include "traffic/prune/removal_journal.h"
#include "traffic/prune/removal_steps.h"

namespace traffic {

Recovery recover_removal(platform::Disk& disk, const std::filesystem::path& folder) {
  const std::optional<JournalEntry> entry = read_journal(folder);
  const RemovalFiles files(folder, entry ? entry->log_name : "", entry ? entry->archive_name : "");
  // A journal cut short before it was named says nothing was begun.
  disk.unlink(files.journal_unfinished.c_str());
  if (!entry) return {};

  const auto log = platform::file_id(files.log);
  const auto backup = platform::file_id(files.backup);
  const std::string kept = "; " + std::string(journal_name) + " and the files are kept as they are";
  if (!log) {
    throw PruneFailure("File not found", ": the log " + files.log_name +
                                             ", which an interrupted removal left in place" + kept +
                                             "; LOG.BAK holds the whole old log");
  }
  // The new log had the log's name only after the journal said so, and
  // the old log then has it no more.
  if (entry->swapping && !backup) {
    throw PruneFailure("File not found", ": LOG.BAK, the old log of an interrupted removal" + kept);
  }
  if (entry->swapping && *backup != *log) {
    finish_removal(disk, files);
    return {RecoveryOutcome::finished,
            "The last removal of the month was cut short and is finished now: " +
                files.archive_name + " holds the month, LOG.BAK the whole old log, and " +
                files.log_name + " the lines after the month."};
  }
  if (!undo_removal(disk, files)) {
    return {RecoveryOutcome::undone,
            "The last removal of the month was cut short and is undone; " + files.log_name +
                " is another file than the old log now, which is kept whole as LOG.BAK."};
  }
  return {RecoveryOutcome::undone, "The last removal of the month was cut short and is undone: " +
                                       files.log_name + " holds all its lines as before."};
}

}  // namespace traffic
