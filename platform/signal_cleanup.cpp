// Files removed by the signal handlers; the handlers and their fixed state
// live in terminal_restore.cpp, the one place for process-wide state.
#include "platform/signal_cleanup.h"

#include <cerrno>
#include <climits>

#include "platform/file_error.h"
#include "platform/terminal_restore.h"

namespace platform {

RemovedOnSignal::RemovedOnSignal(const std::filesystem::path& path) : slot_(-1) {
  const std::filesystem::path absolute = std::filesystem::absolute(path);
  if (absolute.native().size() >= PATH_MAX) throw FileError(ENAMETOOLONG, FileOp::create, path);
  slot_ = terminal_restore::add_removal(absolute.c_str());
  if (slot_ < 0) throw FileError(EMFILE, FileOp::create, path);
}

RemovedOnSignal::~RemovedOnSignal() { terminal_restore::drop_removal(slot_); }

}  // namespace platform
