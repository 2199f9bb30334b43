// Buffered, checked file output with the ways of opening the programs need.
#include "platform/file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <span>

namespace platform {
namespace {

FileOp open_op(FileWriter::Mode mode) {
  return mode == FileWriter::Mode::append || mode == FileWriter::Mode::append_existing
             ? FileOp::append
             : FileOp::create;
}

// A fresh name in the folder of `path`, claimed with O_EXCL.
UniqueFd create_beside(Disk& disk, const std::filesystem::path& path, std::filesystem::path& temp) {
  std::random_device random;
  for (int attempt = 0;; ++attempt) {
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".new-%08x", static_cast<unsigned>(random()));
    temp = path;
    temp += suffix;
    const int fd =
        disk.open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd >= 0) return UniqueFd(fd);
    if (errno != EEXIST || attempt == 16) {
      const int error_number = errno;
      temp.clear();
      throw FileError(error_number, FileOp::create, path);
    }
  }
}

void sync_folder_of(Disk& disk, const std::filesystem::path& path) {
  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  sync_folder(disk, folder);
}

// Writeback is started in steps of this size.
constexpr std::uint64_t write_back_step = std::uint64_t{8} << 20;

}  // namespace

FileWriter::FileWriter(const std::filesystem::path& path, Mode mode, WriterOptions options)
    : disk_(options.disk != nullptr ? *options.disk : system_disk()),
      path_(path),
      options_(options),
      capacity_(std::max<std::size_t>(options.buffer_size, 64)) {
  const FileOp op = open_op(mode);
  // No O_TRUNC: a file is emptied only once it is known not to be the one
  // to spare.
  int flags = O_WRONLY | O_CLOEXEC | O_NOCTTY;
  switch (mode) {
    case Mode::replace:
      flags |= O_CREAT;
      break;
    case Mode::create_new:
      flags |= O_CREAT | O_EXCL;
      break;
    case Mode::append:
      flags |= O_CREAT | O_APPEND;
      break;
    case Mode::append_existing:
      flags |= O_APPEND;
      break;
    case Mode::replace_atomically:
      break;
  }
  if (mode == Mode::replace_atomically) {
    fd_ = create_beside(disk_, path_, temp_path_);
  } else {
    fd_ = UniqueFd(disk_.open(path_.c_str(), flags, 0666));
    if (!fd_) throw FileError(errno, op, path_);
  }
  try {
    if (!temp_path_.empty()) temp_on_signal_.emplace(temp_path_);
    struct stat info {};
    if (::fstat(fd_.get(), &info) != 0) throw FileError(errno, op, path_);
    if (options_.spare && id_of(info) == *options_.spare) throw FileError(EEXIST, op, path_);
    if (options_.whole_lines && !S_ISREG(info.st_mode)) throw FileError(EINVAL, op, path_);
    if (mode == Mode::replace && S_ISREG(info.st_mode) && info.st_size != 0 &&
        retry_on_eintr([&] { return ::ftruncate(fd_.get(), 0); }) != 0) {
      throw FileError(errno, op, path_);
    }
    if (mode == Mode::replace_atomically) {
      struct stat old {};
      if (::stat(path_.c_str(), &old) == 0 && ::fchmod(fd_.get(), old.st_mode & 07777) != 0) {
        throw FileError(errno, op, path_);
      }
    }
    if ((mode == Mode::append || mode == Mode::append_existing) && S_ISREG(info.st_mode)) {
      on_disk_ = whole_on_disk_ = static_cast<std::uint64_t>(info.st_size);
    }
  } catch (...) {
    abandon();
    throw;
  }
  buffer_ = std::make_unique_for_overwrite<char[]>(capacity_);
}

FileWriter::~FileWriter() {
  if (fd_ && options_.write_on_drop && temp_path_.empty()) {
    try {
      flush();
      cut_unfinished_line();
    } catch (const FileError&) {
      // Dropped while failing already; the first failure is the one told.
    }
  }
  abandon();
}

void FileWriter::abandon() {
  fd_.close();
  if (!temp_path_.empty()) {
    ::unlink(temp_path_.c_str());
    temp_path_.clear();
  }
  // Only once the file is gone: a signal before then still removes it.
  temp_on_signal_.reset();
}

void FileWriter::write_out(const char* data, std::size_t size, bool with_line_ends) {
  const std::span<const std::size_t> ends =
      with_line_ends ? std::span<const std::size_t>(line_ends_) : std::span<const std::size_t>();
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = disk_.write(fd_.get(), data + done, size - done);
    if (n <= 0) {
      const int error_number = n < 0 ? errno : ENOSPC;
      if (options_.whole_lines) {
        // Keep the whole lines that made it and take back a cut one.
        std::uint64_t whole = whole_on_disk_;
        for (const std::size_t end : ends) {
          if (end <= done) whole = on_disk_ + end;
        }
        if (whole != on_disk_ + done) {
          // Should this fail too, the file may end in a cut line; the
          // write's failure below still tells why.
          (void)retry_on_eintr([&] { return ::ftruncate(fd_.get(), static_cast<off_t>(whole)); });
        }
        on_disk_ = whole_on_disk_ = whole;
      }
      // Dropped with the error, so that nothing tries it again behind the
      // caller's back.
      used_ = 0;
      line_ends_.clear();
      throw FileError(error_number, FileOp::write, path_);
    }
    done += static_cast<std::size_t>(n);
  }
  if (!ends.empty()) whole_on_disk_ = on_disk_ + ends.back();
  on_disk_ += size;
  if (options_.write_back && on_disk_ - written_back_ >= write_back_step) start_write_back();
}

void FileWriter::start_write_back() {
  // Only a hint: a file system that cannot take it still syncs at the end.
  (void)::sync_file_range(fd_.get(), static_cast<off_t>(written_back_),
                          static_cast<off_t>(on_disk_ - written_back_), SYNC_FILE_RANGE_WRITE);
  written_back_ = on_disk_;
}

void FileWriter::write_straight(std::string_view bytes) {
  write_out(buffer_.get(), used_, true);
  used_ = 0;
  line_ends_.clear();
  write_out(bytes.data(), bytes.size(), false);
}

void FileWriter::put(std::string_view bytes) {
  if (used_ + bytes.size() > capacity_) {
    flush();
    // Longer than the buffer: out directly, not through a copy.
    if (used_ + bytes.size() > capacity_) return write_straight(bytes);
  }
  if (!bytes.empty()) std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
  used_ += bytes.size();
}

void FileWriter::write(std::string_view bytes) {
  if (!fd_) throw FileError(EBADF, FileOp::write, path_);
  put(bytes);
}

void FileWriter::write_run(std::string_view bytes) {
  if (!fd_) throw FileError(EBADF, FileOp::write, path_);
  // Below this a copy costs less than a write of its own.
  constexpr std::size_t long_run = std::size_t{1} << 16;
  if (bytes.size() < long_run || options_.whole_lines) return put(bytes);
  write_straight(bytes);
}

void FileWriter::write_line(std::string_view text) {
  if (!fd_) throw FileError(EBADF, FileOp::write, path_);
  if (used_ + text.size() + 2 > capacity_) {
    flush();
    if (used_ + text.size() + 2 > capacity_) {
      write_straight(text);
      text = {};
    }
  }
  if (!text.empty()) std::memcpy(buffer_.get() + used_, text.data(), text.size());
  used_ += text.size();
  if (!options_.lf_line_ends) buffer_[used_++] = '\r';
  buffer_[used_++] = '\n';
  line_done();
}

void FileWriter::line_done() {
  if (options_.whole_lines) line_ends_.push_back(used_);
  if (options_.flush_at_line_end) flush();
}

void FileWriter::flush() {
  if (!fd_) return;
  if (!options_.whole_lines) {
    write_out(buffer_.get(), used_, false);
    used_ = 0;
    return;
  }
  // Whole lines only; the unfinished one waits in front of the buffer.
  const std::size_t whole = line_ends_.empty() ? 0 : line_ends_.back();
  write_out(buffer_.get(), whole, true);
  std::memmove(buffer_.get(), buffer_.get() + whole, used_ - whole);
  used_ -= whole;
  line_ends_.clear();
}

void FileWriter::write_back() {
  flush();
  if (fd_ && options_.write_back && on_disk_ != written_back_) start_write_back();
}

void FileWriter::sync() {
  if (!fd_) throw FileError(EBADF, FileOp::sync, path_);
  flush();
  if (disk_.sync(fd_.get()) != 0) throw FileError(errno, FileOp::sync, path_);
}

void FileWriter::cut_unfinished_line() {
  if (!options_.whole_lines || on_disk_ == whole_on_disk_) return;
  if (retry_on_eintr([&] { return ::ftruncate(fd_.get(), static_cast<off_t>(whole_on_disk_)); }) !=
      0) {
    throw FileError(errno, FileOp::write, path_);
  }
  on_disk_ = whole_on_disk_;
}

void FileWriter::close() {
  if (!fd_) return;
  try {
    flush();
    cut_unfinished_line();
    if (!temp_path_.empty() && disk_.sync(fd_.get()) != 0) {
      throw FileError(errno, FileOp::sync, path_);
    }
    if (const int error_number = fd_.close()) throw FileError(error_number, FileOp::close, path_);
    if (!temp_path_.empty()) {
      if (disk_.rename(temp_path_.c_str(), path_.c_str()) != 0) {
        throw FileError(errno, FileOp::rename, path_);
      }
      temp_path_.clear();
      temp_on_signal_.reset();
      sync_folder_of(disk_, path_);
    }
  } catch (...) {
    abandon();
    throw;
  }
}

void remove_file(const std::filesystem::path& path) {
  if (::unlink(path.c_str()) != 0) throw FileError(errno, FileOp::remove, path);
}

}  // namespace platform
