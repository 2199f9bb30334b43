// The export's copy of the log-error list, written and read back in blocks.
#include "traffic/report/error_side_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include "platform/file_error.h"

namespace traffic {
namespace {

// 64 KiB: record flushes once the buffer reaches this, and for_each asks read for at least this
// much at a time.
constexpr std::size_t block = std::size_t{1} << 16;

// Native byte order; the file is unnamed and read back only through fd_, so no fixed order is
// needed.
void put_u32(std::string& out, std::uint32_t v) {
  char bytes[4];
  std::memcpy(bytes, &v, 4);
  out.append(bytes, 4);
}

std::uint32_t get_u32(const char* at) {
  std::uint32_t v = 0;
  std::memcpy(&v, at, 4);
  return v;
}

}  // namespace

ErrorSideFile::ErrorSideFile(const std::filesystem::path& folder) : folder_(folder) {
  std::string pattern = (folder / ".traffic-errors-XXXXXX").string();
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) throw platform::FileError(errno, platform::FileOp::create, folder_);
  fd_ = platform::UniqueFd(fd);
  ::unlink(pattern.c_str());
  // Spare room past one block, so the append that crosses the flush threshold seldom reallocates.
  buffer_.reserve(block + 1024);
}

// Each entry is the float's 4 bytes, a 4-byte message size, the message, a 4-byte line size and
// the line; for_each walks this same layout.
void ErrorSideFile::record(float line_number, std::string_view message, std::string_view line) {
  // Log lines are far shorter than 4 GB; the cut only guards the format.
  const auto size_of = [](std::string_view s) {
    return static_cast<std::uint32_t>(std::min<std::size_t>(s.size(), UINT32_MAX));
  };
  char number[4];
  std::memcpy(number, &line_number, 4);
  buffer_.append(number, 4);
  put_u32(buffer_, size_of(message));
  buffer_.append(message.substr(0, size_of(message)));
  put_u32(buffer_, size_of(line));
  buffer_.append(line.substr(0, size_of(line)));
  ++count_;
  if (buffer_.size() >= block) flush();
}

void ErrorSideFile::flush() {
  std::size_t done = 0;
  while (done < buffer_.size()) {
    const ssize_t n = platform::retry_on_eintr(
        [&] { return ::write(fd_.get(), buffer_.data() + done, buffer_.size() - done); });
    // A write of zero bytes would loop forever, so it is reported as a full disk.
    if (n <= 0) throw platform::FileError(n < 0 ? errno : ENOSPC, platform::FileOp::write, folder_);
    done += static_cast<std::size_t>(n);
  }
  buffer_.clear();
}

void ErrorSideFile::for_each(const std::function<void(const ErrorEntry&)>& each) {
  // Puts entries still in the buffer on disk before the file is read from its start.
  flush();
  if (::lseek(fd_.get(), 0, SEEK_SET) < 0) {
    throw platform::FileError(errno, platform::FileOp::read, folder_);
  }
  std::string held;  // read but not yet taken apart
  std::size_t at = 0;
  bool at_end = false;
  // need(bytes) makes sure `bytes` unread bytes are held from `at` on, dropping what was already
  // taken and reading at least a block more each round; it is false only at end of file with fewer
  // left. Example: 10 bytes unread and an entry of 300012 needed: the 10 move to the front and
  // held grows to 300022 for the read.
  const auto need = [&](std::size_t bytes) {
    while (held.size() - at < bytes && !at_end) {
      held.erase(0, at);
      at = 0;
      const std::size_t old = held.size();
      held.resize(old + std::max(block, bytes));
      const ssize_t n = platform::retry_on_eintr(
          [&] { return ::read(fd_.get(), held.data() + old, held.size() - old); });
      if (n < 0) throw platform::FileError(errno, platform::FileOp::read, folder_);
      held.resize(old + static_cast<std::size_t>(n));
      at_end = n == 0;
    }
    return held.size() - at >= bytes;
  };
  for (std::uint64_t i = 0; i < count_; ++i) {
    // A file that ends before count_ entries stops the walk quietly at the last whole entry.
    if (!need(8)) break;
    ErrorEntry entry;
    std::memcpy(&entry.line_number, held.data() + at, 4);
    const std::uint32_t message_size = get_u32(held.data() + at + 4);
    if (!need(8 + std::size_t{message_size} + 4)) break;
    const std::uint32_t line_size = get_u32(held.data() + at + 8 + message_size);
    if (!need(12 + std::size_t{message_size} + line_size)) break;
    // The views point into `held`, which the next need() may move or erase, so they are good only
    // during the call to each.
    entry.message = std::string_view(held).substr(at + 8, message_size);
    entry.line = std::string_view(held).substr(at + 12 + message_size, line_size);
    each(entry);
    at += 12 + std::size_t{message_size} + line_size;
  }
  // Back to the end, so entries recorded after this read are appended rather than written over the
  // first ones.
  if (::lseek(fd_.get(), 0, SEEK_END) < 0) {
    throw platform::FileError(errno, platform::FileOp::read, folder_);
  }
}

}  // namespace traffic
