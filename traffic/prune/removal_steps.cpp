// Undoing and finishing a removal.
#include "traffic/prune/removal_steps.h"

#include <cerrno>

#include "platform/file_error.h"
#include "platform/file_id.h"
#include "traffic/prune/removal_journal.h"

namespace traffic {
namespace {

namespace fs = std::filesystem;

// Gone already is as good as removed.
void remove_if_there(platform::Disk& disk, const fs::path& path) {
  if (disk.unlink(path.c_str()) != 0 && errno != ENOENT) {
    throw platform::FileError(errno, platform::FileOp::remove, path);
  }
}

}  // namespace

bool undo_removal(platform::Disk& disk, const RemovalFiles& files) {
  remove_if_there(disk, files.archive_unfinished);
  remove_if_there(disk, files.new_log_unfinished);
  const auto log = platform::file_id(files.log);
  const auto backup = platform::file_id(files.backup);
  const bool second_name = backup && log && *backup == *log;
  if (second_name) remove_if_there(disk, files.backup);
  platform::sync_folder(disk, files.folder);
  if (files.log_folder != files.folder) platform::sync_folder(disk, files.log_folder);
  // Last, so that a crash before here leaves a removal still to undo.
  end_journal(disk, files);
  return second_name || !backup;
}

void finish_removal(platform::Disk& disk, const RemovalFiles& files) {
  if (name_taken(files.archive_unfinished)) {
    // The archive is often the only copy of its month: never replaced.
    if (disk.rename_no_replace(files.archive_unfinished.c_str(), files.archive.c_str()) != 0) {
      throw platform::FileError(errno, platform::FileOp::rename, files.archive);
    }
    platform::sync_folder(disk, files.folder);
  } else if (!name_taken(files.archive)) {
    throw PruneFailure("File not found",
                       ": " + files.archive_name + ", the archive of an interrupted removal; " +
                           std::string(journal_name) +
                           " and LOG.BAK are kept; LOG.BAK holds the whole old log");
  }
  end_journal(disk, files);
}

}  // namespace traffic
