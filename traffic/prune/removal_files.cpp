// The removal's names, spelled once.
#include "traffic/prune/removal_files.h"

#include <system_error>

namespace traffic {
namespace {

std::filesystem::path unfinished(std::filesystem::path path) {
  path += unfinished_suffix;
  return path;
}

}  // namespace

// Fields are built in declaration order, and log_folder and the unfinished names read log, archive
// and journal, so those must stay declared first; with logs/LOG.KV, log_folder is /bbs/run/logs
// while the rest stay in /bbs/run.
RemovalFiles::RemovalFiles(const std::filesystem::path& run_folder, std::string_view log_text,
                           std::string_view archive_text)
    : log_name(log_text),
      archive_name(archive_text),
      folder(run_folder),
      log(run_folder / log_name),
      log_folder(this->log.parent_path()),
      backup(run_folder / backup_name),
      archive(run_folder / archive_name),
      archive_unfinished(unfinished(this->archive)),
      new_log_unfinished(unfinished(this->log)),
      journal(run_folder / journal_name),
      journal_unfinished(unfinished(this->journal)) {}

std::string failed_step(const platform::FileError& error, const RemovalFiles& files) {
  const std::filesystem::path& path = error.path;
  // Only the old log is read, under whichever name.
  if (error.op == platform::FileOp::read) return " while reading the log " + files.log_name;
  if (path == files.backup) return " while keeping the log " + files.log_name + " as LOG.BAK";
  if (path == files.archive_unfinished || path == files.archive) {
    return " while writing the archive " + files.archive_name;
  }
  if (path == files.new_log_unfinished) return " while writing the new log " + files.log_name;
  if (path == files.log) return " while putting the new log in the place of " + files.log_name;
  if (path == files.journal || path == files.journal_unfinished) {
    return " while writing the journal " + std::string(journal_name);
  }
  // Any other path, such as a folder being synced, is named as it stands.
  return " while writing " + path.string();
}

bool name_taken(const std::filesystem::path& path) {
  std::error_code ignored;
  // symlink_status does not follow a link, so a link is judged by itself; a status that cannot be
  // read counts as a free name.
  return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

}  // namespace traffic
