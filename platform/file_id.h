#pragma once
// The identity of a file on disk, to tell whether two names are one file.

#include <sys/stat.h>

#include <filesystem>
#include <optional>

namespace platform {

struct FileId {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileId&) const = default;
};

inline FileId id_of(const struct stat& info) { return FileId{info.st_dev, info.st_ino}; }

// The file `path` names now, following links; nothing when there is none.
inline std::optional<FileId> file_id(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return id_of(info);
}

}  // namespace platform
