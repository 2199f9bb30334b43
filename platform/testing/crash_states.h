#pragma once
// Tests only: every state of a folder that a crash or a power cut can leave
// while a program changes it. A RecordingDisk does what the program asks
// and writes down each operation that changes what the disk keeps; the
// states are then rebuilt from the folder as it was before and a part of
// the operations:
//   - each prefix (the crash came after that many operations),
//   - each prefix and half of the next write (a torn write),
//   - each prefix without one operation that no sync had made durable yet,
//     while the later ones persisted (the disk wrote them in another order).
// An operation is durable once a sync of its file (writes) or of its
// folder (names made and removed) follows it. Header-only, so that no
// library carries test code.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/disk.h"
#include "platform/testing/program_run.h"

namespace platform::testing {

struct DiskOp {
  enum class Kind {
    create,  // a name for a new file (the file exists from then on)
    write,   // bytes into a file at an offset
    sync,    // a file's bytes made durable
    rename,  // `path` to `to`, replacing
    rename_no_replace,
    link,  // `to` as a second name of `path`'s file
    unlink,
    sync_folder,  // the names in folder `path` made durable
    outside,      // another program added bytes to a file: durable at once
  };
  Kind kind;
  std::string path;  // relative to the recorded folder
  std::string to;
  int file = -1;  // the file written or synced (numbers of the recording)
  std::uint64_t offset = 0;
  std::string bytes;

  bool changes_state() const { return kind != Kind::sync && kind != Kind::sync_folder; }
};

// A folder as names and files: what a state is.
struct FolderModel {
  std::map<std::string, int> names;    // name -> file
  std::map<int, std::string> content;  // file -> bytes
};

// Does what it is asked through the system's calls and records it.
class RecordingDisk final : public Disk {
 public:
  // The files in `root` now are the state before the first operation.
  explicit RecordingDisk(std::filesystem::path root) : root_(std::move(root)) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_)) {
      if (!entry.is_regular_file()) continue;
      const int file = file_of(entry.path());
      const std::string name = relative(entry.path());
      start_.names[name] = file;
      start_.content[file] = read_file(entry.path());
    }
  }

  int open(const char* path, int flags, mode_t mode) override {
    const bool existed = std::filesystem::exists(std::filesystem::symlink_status(path));
    const int fd = system_disk().open(path, flags, mode);
    if (fd < 0) return fd;
    struct stat info {};
    ::fstat(fd, &info);
    const int file = number_of(info);
    if (!existed) ops_.push_back({DiskOp::Kind::create, relative(path), {}, file, 0, {}});
    open_[fd] = {file, (flags & O_APPEND) ? static_cast<std::uint64_t>(info.st_size) : 0};
    return fd;
  }
  ssize_t write(int fd, const void* data, std::size_t size) override {
    const ssize_t n = system_disk().write(fd, data, size);
    if (n > 0) {
      Open& o = open_.at(fd);
      ops_.push_back({DiskOp::Kind::write,
                      {},
                      {},
                      o.file,
                      o.offset,
                      std::string(static_cast<const char*>(data), static_cast<std::size_t>(n))});
      o.offset += static_cast<std::uint64_t>(n);
    }
    return n;
  }
  int sync(int fd) override {
    const int r = system_disk().sync(fd);
    if (r == 0) ops_.push_back({DiskOp::Kind::sync, {}, {}, open_.at(fd).file, 0, {}});
    return r;
  }
  int rename(const char* from, const char* to) override {
    return named(DiskOp::Kind::rename, from, to, system_disk().rename(from, to));
  }
  int rename_no_replace(const char* from, const char* to) override {
    return named(DiskOp::Kind::rename_no_replace, from, to,
                 system_disk().rename_no_replace(from, to));
  }
  int link(const char* from, const char* to) override {
    return named(DiskOp::Kind::link, from, to, system_disk().link(from, to));
  }
  int unlink(const char* path) override {
    return named(DiskOp::Kind::unlink, path, nullptr, system_disk().unlink(path));
  }
  int sync_folder(const char* folder) override {
    const int r = system_disk().sync_folder(folder);
    if (r == 0) ops_.push_back({DiskOp::Kind::sync_folder, relative(folder), {}, -1, 0, {}});
    return r;
  }

  // Another program (a BBS) appends `bytes` to the file `name` names now.
  void outside_append(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = root_ / name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0644);
    if (fd < 0) throw std::runtime_error("cannot append to " + path.string());
    struct stat info {};
    ::fstat(fd, &info);
    const bool written =
        ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ::close(fd);
    if (!written) throw std::runtime_error("cannot append to " + path.string());
    ops_.push_back({DiskOp::Kind::outside,
                    name,
                    {},
                    number_of(info),
                    static_cast<std::uint64_t>(info.st_size),
                    bytes});
  }

  const FolderModel& start() const { return start_; }
  const std::vector<DiskOp>& ops() const { return ops_; }

 private:
  struct Open {
    int file;
    std::uint64_t offset;
  };

  std::string relative(const std::filesystem::path& path) const {
    const std::filesystem::path rel =
        std::filesystem::path(path).lexically_normal().lexically_relative(root_.lexically_normal());
    if (rel.empty() || *rel.begin() == "..") {
      throw std::runtime_error("recorded outside the folder: " + path.string());
    }
    return rel.string();
  }
  int file_of(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) throw std::runtime_error("cannot stat " + path.string());
    return number_of(info);
  }
  int number_of(const struct stat& info) {
    const auto key = std::make_pair(info.st_dev, info.st_ino);
    const auto [it, added] = numbers_.emplace(key, static_cast<int>(numbers_.size()));
    (void)added;
    return it->second;
  }
  int named(DiskOp::Kind kind, const char* from, const char* to, int result) {
    if (result == 0) ops_.push_back({kind, relative(from), to ? relative(to) : "", -1, 0, {}});
    return result;
  }

  std::filesystem::path root_;
  FolderModel start_;
  std::vector<DiskOp> ops_;
  std::map<int, Open> open_;
  std::map<std::pair<dev_t, ino_t>, int> numbers_;
};

// The folder a name op touches.
inline std::string folder_of(const std::string& name) {
  const std::string parent = std::filesystem::path(name).parent_path().string();
  return parent.empty() ? "." : parent;
}

// Op `j` is on the disk once some op in (j, k) syncs what it changed.
inline bool durable(const std::vector<DiskOp>& ops, std::size_t j, std::size_t k) {
  const DiskOp& op = ops[j];
  if (op.kind == DiskOp::Kind::outside) return true;
  std::set<std::string> folders;
  switch (op.kind) {
    case DiskOp::Kind::write:
      for (std::size_t s = j + 1; s < k; ++s) {
        if (ops[s].kind == DiskOp::Kind::sync && ops[s].file == op.file) return true;
      }
      return false;
    case DiskOp::Kind::create:
    case DiskOp::Kind::unlink:
      folders.insert(folder_of(op.path));
      break;
    case DiskOp::Kind::rename:
    case DiskOp::Kind::rename_no_replace:
    case DiskOp::Kind::link:
      folders.insert(folder_of(op.to));
      if (op.kind != DiskOp::Kind::link) folders.insert(folder_of(op.path));
      break;
    default:
      return true;
  }
  for (std::size_t s = j + 1; s < k && !folders.empty(); ++s) {
    if (ops[s].kind == DiskOp::Kind::sync_folder) folders.erase(ops[s].path);
  }
  return folders.empty();
}

// `op` done to `model`; an op whose name is not there (its making was
// lost) does nothing, as it could not have happened.
inline void apply(FolderModel& model, const DiskOp& op, std::size_t write_bytes = SIZE_MAX) {
  auto& names = model.names;
  switch (op.kind) {
    case DiskOp::Kind::create:
      names[op.path] = op.file;
      model.content.try_emplace(op.file);
      break;
    case DiskOp::Kind::write:
    case DiskOp::Kind::outside: {
      std::string& bytes = model.content[op.file];
      const std::string part = op.bytes.substr(0, std::min(write_bytes, op.bytes.size()));
      const auto offset = static_cast<std::size_t>(op.offset);
      if (bytes.size() < offset + part.size()) bytes.resize(offset + part.size(), '\0');
      bytes.replace(offset, part.size(), part);
      break;
    }
    case DiskOp::Kind::rename:
    case DiskOp::Kind::rename_no_replace: {
      const auto from = names.find(op.path);
      if (from == names.end()) break;
      if (op.kind == DiskOp::Kind::rename_no_replace && names.count(op.to)) break;
      const int file = from->second;
      names.erase(from);
      names[op.to] = file;
      break;
    }
    case DiskOp::Kind::link: {
      const auto from = names.find(op.path);
      if (from != names.end() && !names.count(op.to)) names[op.to] = from->second;
      break;
    }
    case DiskOp::Kind::unlink:
      names.erase(op.path);
      break;
    default:
      break;
  }
}

struct CrashState {
  std::string description;
  FolderModel folder;
  std::size_t ops_done = 0;  // the prefix it comes from
};

// Every state a crash can leave, each folder once.
inline std::vector<CrashState> crash_states(const FolderModel& start,
                                            const std::vector<DiskOp>& ops) {
  std::vector<CrashState> states;
  std::set<std::pair<std::map<std::string, int>, std::map<int, std::string>>> seen;
  const auto add = [&](std::string description, std::size_t k, std::size_t skip,
                       std::size_t torn_bytes) {
    FolderModel m = start;
    for (std::size_t i = 0; i < k; ++i) {
      if (i != skip) apply(m, ops[i]);
    }
    if (torn_bytes != SIZE_MAX) apply(m, ops[k], torn_bytes);
    // Only what a name leads to is left to find.
    std::map<int, std::string> reachable;
    for (const auto& [name, file] : m.names) reachable[file] = m.content[file];
    if (seen.insert({m.names, reachable}).second) {
      states.push_back({std::move(description), std::move(m), k});
    }
  };
  for (std::size_t k = 0; k <= ops.size(); ++k) {
    add("after " + std::to_string(k) + " operations", k, SIZE_MAX, SIZE_MAX);
    if (k < ops.size() && ops[k].kind == DiskOp::Kind::write && ops[k].bytes.size() > 1) {
      add("after " + std::to_string(k) + " operations and half of the next write", k, SIZE_MAX,
          ops[k].bytes.size() / 2);
    }
    for (std::size_t j = 0; j + 1 < k; ++j) {
      if (!ops[j].changes_state() || durable(ops, j, k)) continue;
      add("after " + std::to_string(k) + " operations without operation " + std::to_string(j), k, j,
          SIZE_MAX);
    }
  }
  return states;
}

// The operations that are not yet on the disk when the program has ended.
inline std::vector<std::size_t> never_durable(const std::vector<DiskOp>& ops) {
  std::vector<std::size_t> loose;
  for (std::size_t j = 0; j < ops.size(); ++j) {
    if (ops[j].changes_state() && !durable(ops, j, ops.size())) loose.push_back(j);
  }
  return loose;
}

// Writes `model` into the empty folder `into`: files, and second names as
// hard links.
inline void materialize(const FolderModel& model, const std::filesystem::path& into) {
  std::map<int, std::filesystem::path> first_name;
  for (const auto& [name, file] : model.names) {
    const std::filesystem::path path = into / name;
    std::filesystem::create_directories(path.parent_path());
    const auto it = first_name.find(file);
    if (it == first_name.end()) {
      write_file(path, model.content.at(file));
      first_name[file] = path;
    } else {
      std::filesystem::create_hard_link(it->second, path);
    }
  }
}

}  // namespace platform::testing
