#include "traffic/text/line_reader.h"

#include <algorithm>
#include <cstring>

#include "traffic/text/error_stop.h"

namespace traffic {

constexpr char ctrl_z = 26;

class LineReader::MemorySource {
 public:
  explicit MemorySource(std::string bytes) : bytes_(std::move(bytes)) {}
  std::size_t read(char* buf, std::size_t n) {
    const std::size_t count = std::min(n, bytes_.size() - pos_);
    std::memcpy(buf, bytes_.data() + pos_, count);
    pos_ += count;
    return count;
  }

 private:
  std::string bytes_;
  std::size_t pos_ = 0;
};

LineReader::LineReader(ReadFn read, std::size_t buffer_size)
    : read_(read),
      buffer_(std::make_unique<char[]>(std::max<std::size_t>(buffer_size, 1))),
      capacity_(std::max<std::size_t>(buffer_size, 1)) {}

LineReader::LineReader(std::string bytes, std::size_t buffer_size)
    : LineReader(ReadFn{nullptr, nullptr}, buffer_size) {
  memory_ = std::make_unique<MemorySource>(std::move(bytes));
  read_ = ReadFn{memory_.get(), [](void* s, char* buf, std::size_t n) -> std::size_t {
                   return static_cast<MemorySource*>(s)->read(buf, n);
                 }};
}

LineReader::LineReader(LineReader&&) noexcept = default;
LineReader& LineReader::operator=(LineReader&&) noexcept = default;
LineReader::~LineReader() = default;

std::size_t LineReader::find_from(std::size_t from, char c) const {
  const void* hit = std::memchr(buffer_.get() + from, c, end_ - from);
  return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - buffer_.get()) : end_;
}

bool LineReader::fill() {
  if (source_done_) return false;
  const std::size_t n = read_.read(read_.source, buffer_.get(), capacity_);
  pos_ = 0;
  end_ = n;
  if (n == 0) source_done_ = true;
  next_nul_ = find_from(0, '\0');
  next_ctrl_z_ = find_from(0, ctrl_z);
  return n != 0;
}

void LineReader::after_cr(std::size_t next) {
  pos_ = next;
  if (pos_ < end_) {
    if (buffer_[pos_] == '\n') ++pos_;
  } else {
    pending_lf_ = true;
  }
}

bool LineReader::at_end() {
  if (ctrl_z_) return true;
  if (pos_ == end_ && !fill()) return true;
  if (pending_lf_) {
    pending_lf_ = false;
    if (buffer_[pos_] == '\n' && ++pos_ == end_ && !fill()) return true;
  }
  if (buffer_[pos_] == ctrl_z) {
    ctrl_z_ = true;
    return true;
  }
  return false;
}

std::string_view LineReader::next_line() {
  if (at_end()) error_stop("Input past end of file");
  // Each is searched again only once reading has passed it: linear overall.
  if (next_nul_ < pos_) next_nul_ = find_from(pos_, '\0');
  if (next_ctrl_z_ < pos_) next_ctrl_z_ = find_from(pos_, ctrl_z);
  {
    const std::size_t clean_end = std::min(next_nul_, next_ctrl_z_);
    const char* p = buffer_.get() + pos_;
    if (const void* cr = std::memchr(p, '\r', clean_end - pos_)) {
      const auto length = static_cast<std::size_t>(static_cast<const char*>(cr) - p);
      after_cr(pos_ + length + 1);
      return {p, length};
    }
  }
  bool gathering = false;
  for (;;) {
    char* const base = buffer_.get();
    const char* p = base + pos_;
    const char* const e = base + end_;
    const char* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(e - p)));
    const char* stop = cr ? cr : e;
    if (const void* z = std::memchr(p, ctrl_z, static_cast<std::size_t>(stop - p))) {
      stop = static_cast<const char*>(z);
      cr = nullptr;
      ctrl_z_ = true;
    }
    const auto length = static_cast<std::size_t>(stop - p);
    const bool has_nul = std::memchr(p, 0, length) != nullptr;

    if (!gathering && !has_nul && (cr || ctrl_z_)) {
      // The whole line lies in the buffer.
      if (cr) after_cr(static_cast<std::size_t>(cr - base) + 1);
      else pos_ = static_cast<std::size_t>(stop - base);
      return {p, length};
    }
    if (!gathering) {
      long_line_.clear();
      gathering = true;
    }
    if (has_nul) {
      for (const char* q = p; q != stop; ++q)
        if (*q != '\0') long_line_ += *q;
    } else {
      long_line_.append(p, length);
    }
    if (cr) {
      after_cr(static_cast<std::size_t>(cr - base) + 1);
      return long_line_;
    }
    if (ctrl_z_) {
      pos_ = static_cast<std::size_t>(stop - base);
      return long_line_;
    }
    pos_ = end_;
    if (!fill()) return long_line_;  // a last line without CR
  }
}

}  // namespace traffic
