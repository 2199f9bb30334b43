#pragma once
// Tests only: stand-ins for a full disk. A link to /dev/full fails every
// write that reaches it; a file size limit, set in a child process, lets a
// file grow to a given size and no further.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <stdexcept>

namespace platform::testing {

inline bool have_dev_full() { return std::filesystem::exists("/dev/full"); }

// `link` leads to /dev/full.
inline void link_to_full_device(const std::filesystem::path& link) {
  std::filesystem::create_symlink("/dev/full", link);
}

// Runs `body` in a child process whose files cannot grow beyond `bytes`;
// returns the child's exit status, which is body's result.
inline int run_with_file_size_limit(rlim_t bytes, const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    // A write past the limit fails with EFBIG instead of killing the child.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    int code = 255;
    try {
      code = body();
    } catch (...) {
    }
    ::_exit(code);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
    throw std::runtime_error("the limited child did not exit");
  }
  return WEXITSTATUS(status);
}

}  // namespace platform::testing
