#pragma once
// Where bytes of a text input come from: a file, or memory in tests.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace platform {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Fills up to `size` bytes; 0 at the end. Throws on a failed read.
  virtual std::size_t read(char* buffer, std::size_t size) = 0;
};

// Reads bytes that the caller keeps alive.
class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes) : rest_(bytes) {}
  std::size_t read(char* buffer, std::size_t size) override {
    const std::size_t n = std::min(size, rest_.size());
    if (n != 0) std::memcpy(buffer, rest_.data(), n);
    rest_.remove_prefix(n);
    return n;
  }

 private:
  std::string_view rest_;
};

}  // namespace platform
