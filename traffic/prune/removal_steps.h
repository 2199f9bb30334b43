#pragma once
// The two ways a begun removal is brought to an end besides running to its
// own: undone while the log still has its name, finished once the new log
// has taken it. The removal ends itself with them, and the next run ends a
// cut-short one with them; each copes with any state a crash can leave.

#include "platform/disk.h"
#include "traffic/prune/removal_files.h"

namespace traffic {

// Removes what the removal made, the journal last: the unfinished archive
// and new log, and LOG.BAK while it is a second name of the log. Returns
// false when LOG.BAK is another file than the log and was kept. Throws
// platform::FileError.
bool undo_removal(platform::Disk& disk, const RemovalFiles& files);

// Names the archive, unless that is done, and removes the journal. Throws
// platform::FileError, or PruneFailure when the archive is nowhere.
void finish_removal(platform::Disk& disk, const RemovalFiles& files);

}  // namespace traffic
