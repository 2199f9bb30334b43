#pragma once
// Tests only: scratch folders and runs of a built program with its input
// piped in and its transcript captured. Header-only, so that no library
// carries test code.

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform::testing {

inline std::string read_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_file(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

inline bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// A link counts as there even when it leads nowhere.
inline bool path_exists(const std::filesystem::path& path) {
  std::error_code ignored;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

// A fresh folder below `under`, removed with everything in it at the end.
class TempFolder {
 public:
  explicit TempFolder(const std::filesystem::path& under = std::filesystem::temp_directory_path()) {
    std::string pattern = (under / "bbs-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp " + pattern);
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

  // Folders on the way are made as needed.
  void write(const std::filesystem::path& relative, std::string_view bytes) const {
    const auto full = path_ / relative;
    std::filesystem::create_directories(full.parent_path());
    write_file(full, bytes);
  }
  std::string read(const std::filesystem::path& relative) const {
    return read_file(path_ / relative);
  }
  // For files a run may or may not have made.
  std::string read_or_empty(const std::filesystem::path& relative) const {
    return exists(relative) ? read(relative) : std::string();
  }
  bool exists(const std::filesystem::path& relative) const { return path_exists(path_ / relative); }

 private:
  std::filesystem::path path_;
};

// A temp folder that is the working folder while it lives; the previous
// one comes back at the end.
class WorkingFolder : public TempFolder {
 public:
  WorkingFolder() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(path());
  }
  ~WorkingFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }

 private:
  std::filesystem::path previous_;
};

struct ProgramRun {
  int status = -1;  // the exit status; -1 when the program did not exit
  std::string out;
  std::string err;
};

// Runs `binary` with `args` in `work_dir`, `input` on its standard input.
// Input and transcript live as files in `side_dir` (a fresh folder when
// none is given), so that a run on a full disk still has its transcript.
inline ProgramRun run_program(const std::string& binary, const std::filesystem::path& work_dir,
                              std::string_view input, const std::vector<std::string>& args = {},
                              const std::optional<std::filesystem::path>& side_dir = std::nullopt) {
  std::optional<TempFolder> own_side;
  if (!side_dir) own_side.emplace();
  const std::filesystem::path side = side_dir ? *side_dir : own_side->path();
  const auto in_file = side / ".stdin";
  const auto out_file = side / ".stdout";
  const auto err_file = side / ".stderr";
  write_file(in_file, input);

  // Everything the child needs is ready before the fork: it only opens,
  // duplicates and executes.
  std::vector<char*> argv{const_cast<char*>(binary.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(work_dir.c_str()) != 0) ::_exit(126);
    const int in = ::open(in_file.c_str(), O_RDONLY);
    const int out = ::open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0) ::_exit(126);
    if (::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(126);
    ::execv(binary.c_str(), argv.data());
    ::_exit(127);
  }
  ProgramRun run;
  int status = 0;
  if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) {
    run.status = WEXITSTATUS(status);
  }
  if (child > 0) {
    run.out = read_file(out_file);
    run.err = read_file(err_file);
  }
  return run;
}

}  // namespace platform::testing
