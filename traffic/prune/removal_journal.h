#pragma once
// The journal of a removal, "REMOVAL.JNL" in the run's folder: there from
// before the removal changes anything until after it has ended, on the
// disk before each step it covers. It names the log and the archive, and
// gains one record, "swap", just before the new log takes the log's name.
// A run that finds it knows a removal was cut short and how far it got.

#include <optional>
#include <string>

#include "platform/disk.h"
#include "traffic/prune/removal_files.h"

namespace traffic {

struct JournalEntry {
  std::string log_name;
  std::string archive_name;
  bool swapping = false;  // the "swap" record is there
};

// Writes the journal under its unfinished name, syncs it, names it and
// syncs the folder. Throws platform::FileError.
void begin_journal(platform::Disk& disk, const RemovalFiles& files);
// Adds the "swap" record and syncs it. Throws platform::FileError.
void record_swap(platform::Disk& disk, const RemovalFiles& files);
// Removes the journal and syncs the folder. Throws platform::FileError.
void end_journal(platform::Disk& disk, const RemovalFiles& files);

// The journal in `folder`; nothing when there is none. Throws PruneFailure
// when there is one that cannot be read.
std::optional<JournalEntry> read_journal(const std::filesystem::path& folder);

// The journal's text, and back; a text that is no journal gives nothing.
std::string journal_text(const JournalEntry& entry);
std::optional<JournalEntry> parse_journal(std::string_view text);

}  // namespace traffic
