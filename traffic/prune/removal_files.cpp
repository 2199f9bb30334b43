// The removal's names, spelled once.
#include "traffic/prune/removal_files.h"

namespace traffic {
namespace {

std::filesystem::path unfinished(std::filesystem::path path) {
  path += unfinished_suffix;
  return path;
}

}  // namespace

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

}  // namespace traffic
