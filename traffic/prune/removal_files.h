#pragma once
// The names one removal works with, all from the log's name and the
// archive's: the backup, the archive and the journal in the run's folder,
// the new log beside the log, and the names each file is written under
// until it is complete and on the disk.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/disk.h"
#include "platform/file_error.h"
#include "traffic/text/error_stop.h"

namespace traffic {

inline constexpr std::string_view backup_name = "LOG.BAK";
// Says a removal is under way; see removal_journal.h.
inline constexpr std::string_view journal_name = "REMOVAL.JNL";
// Added to a file's name while it is written.
inline constexpr std::string_view unfinished_suffix = ".tmp";

// The error stop of a removal: what() is the operator's message ("Disk
// full", "File already exists", "Rename across disks", "Bad file name",
// ...) and `location_note` says where it happened and how the files stand,
// e.g. " while writing the archive LOG.806; undone, the log LOG.KV is
// untouched; make room and run again". Show it after the message.
struct PruneFailure : NotedStop {
  using NotedStop::NotedStop;
};

struct RemovalFiles {
  // `folder` is the run's; a relative `log_name` is relative to it.
  RemovalFiles(const std::filesystem::path& folder, std::string_view log_name,
               std::string_view archive_name);

  std::string log_name;      // as the settings spell it
  std::string archive_name;  // "LOG.806"
  std::filesystem::path folder;
  std::filesystem::path log;
  std::filesystem::path log_folder;
  std::filesystem::path backup;
  std::filesystem::path archive;
  std::filesystem::path archive_unfinished;
  std::filesystem::path new_log_unfinished;
  std::filesystem::path journal;
  std::filesystem::path journal_unfinished;
};

// Where a removal stood when `error` stopped it, for the note: " while
// reading the log LOG.KV", " while writing the archive LOG.806", ...
std::string failed_step(const platform::FileError& error, const RemovalFiles& files);

// A name in use, also by a link that leads nowhere.
bool name_taken(const std::filesystem::path& path);

}  // namespace traffic
