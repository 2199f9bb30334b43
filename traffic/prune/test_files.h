/*
 * Scratch directories and whole-file reads and writes for tests. A TempDir makes a fresh directory
 * with a unique name under `under` and deletes it, with everything in it, when it goes out of
 * scope; write_file, read_file and exists take the paths its operator/ builds.
 */
#pragma once
// Real files in a scratch directory, for the tests of this folder.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace traffic::prune::testing {

class TempDir {
 public:
  explicit TempDir(const std::string& under = "/tmp") {
    std::string pattern = under + "/prune_test_XXXXXX";
    // mkdtemp fills in the six X's in place, so the pattern's buffer becomes the directory's name;
    // it fails when `under` is missing or cannot be written.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp " + pattern);
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    // Errors are swallowed, since a destructor must not throw; a directory already gone counts as
    // removed.
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Gives a string, so the result goes straight to write_file, read_file and exists.
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

inline void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline bool exists(const std::string& path) {
  std::error_code ignored;
  // symlink_status, so a dangling symbolic link still counts as there.
  return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

}  // namespace traffic::prune::testing
