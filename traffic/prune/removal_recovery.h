#pragma once
// A removal cut short by a kill, a crash or a power cut leaves its journal
// behind. The next run ends it before anything else: finished when the new
// log had already taken the log's name (that month was reported), undone
// otherwise (the log has every line; the run reports and removes anew).

#include <filesystem>
#include <string>

#include "platform/disk.h"

namespace traffic {

enum class RecoveryOutcome { none, finished, undone };

struct Recovery {
  RecoveryOutcome outcome = RecoveryOutcome::none;
  // What was done, for the screen and standard error.
  std::string message;
};

// Throws PruneFailure when the files stand in a way no removal leaves (the
// log gone, a LOG.BAK that is not the old log), leaving them as they are.
Recovery recover_removal(platform::Disk& disk, const std::filesystem::path& folder = ".");

}  // namespace traffic
