#pragma once
// A file to unlink should the process die by SIGINT, SIGTERM, SIGHUP,
// SIGQUIT, SIGPIPE or SIGABRT; the signal still ends the process after.

#include <filesystem>

namespace platform {

class RemovedOnSignal {
 public:
  // Keeps the path as absolute, so a later change of folder does not
  // matter. Throws FileError (create): ENAMETOOLONG for a path too long to
  // keep, EMFILE when too many are kept already.
  explicit RemovedOnSignal(const std::filesystem::path& path);
  ~RemovedOnSignal();
  RemovedOnSignal(const RemovedOnSignal&) = delete;
  RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;

 private:
  int slot_;
};

}  // namespace platform
