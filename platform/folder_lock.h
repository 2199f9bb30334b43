#pragma once
// One run at a time in a folder: an advisory lock on the folder itself,
// held while the object lives and let go by the kernel when the process
// ends, however it ends. No file is made for it.

#include <filesystem>

#include "platform/unique_fd.h"

namespace platform {

class FolderLock {
 public:
  enum class State {
    held,
    busy,        // another process holds it
    unsupported  // the folder or its file system cannot be locked
  };

  // Tries once; never waits.
  explicit FolderLock(const std::filesystem::path& folder);
  State state() const { return state_; }

 private:
  UniqueFd fd_;
  State state_ = State::unsupported;
};

}  // namespace platform
