#pragma once
// Buffered bytes for a view: kept in memory (tests) or written to a file
// descriptor in large pieces when flushed.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

class OutStream {
 public:
  OutStream() = default;                   // memory: everything stays in memory()
  explicit OutStream(int fd) : fd_(fd) {}  // the descriptor stays open; not owned

  void append(std::string_view bytes) {
    pending_.append(bytes);
    if (fd_ >= 0 && pending_.size() >= flush_size) flush();
  }
  void append(char c) { pending_.push_back(c); }
  // Writes what is pending to the descriptor. A display that nobody can see
  // any more (closed pipe, full disk) is given up quietly: it holds no data.
  void flush();
  bool to_memory() const { return fd_ < 0; }
  const std::string& memory() const { return pending_; }
  void clear_memory() {
    if (fd_ < 0) pending_.clear();
  }

 private:
  static constexpr std::size_t flush_size = 1 << 16;
  int fd_ = -1;
  bool broken_ = false;
  std::string pending_;
};

// Writes all of `bytes` to `fd`, retrying after interruptions and partial
// writes. Returns false with errno set on failure.
bool write_all(int fd, std::string_view bytes);

}  // namespace platform
