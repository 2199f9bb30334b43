// The /proc scan for processes that have a file open for writing.
#include "platform/open_writers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace platform {
namespace {

// The access mode from an fdinfo file's "flags:" line (octal), or -1.
int access_mode(const std::filesystem::path& fdinfo) {
  std::ifstream in(fdinfo);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("flags:", 0) != 0) continue;
    const auto digits = line.find_first_of("01234567");
    if (digits == std::string::npos) return -1;
    unsigned flags = 0;
    const auto [end, error] =
        std::from_chars(line.data() + digits, line.data() + line.size(), flags, 8);
    (void)end;
    return error == std::errc() ? static_cast<int>(flags & O_ACCMODE) : -1;
  }
  return -1;
}

// /proc/PID/comm, anything a terminal would act on made a '?'.
std::string program_name(const std::filesystem::path& process) {
  std::ifstream in(process / "comm");
  std::string name;
  std::getline(in, name);
  std::replace_if(
      name.begin(), name.end(), [](char c) { return c < 32 || c > 126; }, '?');
  return name;
}

}  // namespace

std::vector<OpenWriter> open_writers(const FileId& file) {
  namespace fs = std::filesystem;
  std::vector<OpenWriter> writers;
  const int self = static_cast<int>(::getpid());
  std::error_code error;
  for (const auto& process : fs::directory_iterator("/proc", error)) {
    const std::string pid_text = process.path().filename().string();
    int pid = 0;
    const auto [end, parsed] =
        std::from_chars(pid_text.data(), pid_text.data() + pid_text.size(), pid);
    if (parsed != std::errc() || end != pid_text.data() + pid_text.size() || pid == self) continue;
    std::error_code ignored;
    for (const auto& fd : fs::directory_iterator(process.path() / "fd", ignored)) {
      struct stat info {};
      // Follows the descriptor to the file itself, whatever its name now.
      if (::stat(fd.path().c_str(), &info) != 0 || id_of(info) != file) continue;
      const int mode = access_mode(process.path() / "fdinfo" / fd.path().filename());
      if (mode == O_WRONLY || mode == O_RDWR) {
        writers.push_back({pid, program_name(process.path())});
        break;
      }
    }
  }
  std::sort(writers.begin(), writers.end(),
            [](const OpenWriter& a, const OpenWriter& b) { return a.pid < b.pid; });
  return writers;
}

}  // namespace platform
