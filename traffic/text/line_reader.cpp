// Lines of the log and the settings file out of a buffer scanned in blocks.
#include "traffic/text/line_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>


#include "traffic/text/error_stop.h"

namespace traffic {

// Serves a string's bytes in order as the byte source of the string constructor; read gives 0 once
// pos_ reaches the size.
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

// A byte source's reads as blocks, in a buffer with room for the slack.
class LineReader::OwnBuffer {
 public:
  // A size of 0 still gets one byte. The allocation adds block_slack bytes past the capacity
  // because the block scan loads whole 64-byte blocks that may run past the data.
  OwnBuffer(ReadFn read, std::size_t size)
      : read_(read),
        capacity_(std::max<std::size_t>(size, 1)),
        buffer_(std::make_unique<char[]>(capacity_ + block_slack)) {}
  // Every call reads into the same buffer, so views into the previous block are spent.
  std::size_t next(const char** data) {
    *data = buffer_.get();
    return read_.read(read_.source, buffer_.get(), capacity_);
  }

 private:
  ReadFn read_;
  std::size_t capacity_;
  std::unique_ptr<char[]> buffer_;
};

LineReader::LineReader(NextFn next) : next_(next) {}

LineReader::LineReader(ReadFn read, std::size_t buffer_size)
    : own_(std::make_unique<OwnBuffer>(read, buffer_size)), next_{own_.get(), &next_own} {}

// memory_ is declared before own_, so it is built first and its pointer is ready for the read
// function.
LineReader::LineReader(std::string bytes, std::size_t buffer_size)
    : memory_(std::make_unique<MemorySource>(std::move(bytes))),
      own_(std::make_unique<OwnBuffer>(
          ReadFn{memory_.get(),
                 [](void* s, char* buf, std::size_t n) -> std::size_t {
                   return static_cast<MemorySource*>(s)->read(buf, n);
                 }},
          buffer_size)),
      next_{own_.get(), &next_own} {}

// decided_ is set so the first line here does not choose the line end again. A pending LF is
// skipped only in CR files, and only when the bytes before ended in a CR.
LineReader LineReader::continuing(std::string bytes, bool lf_line_ends, bool after_cr) {
  LineReader reader(std::move(bytes));
  reader.decided_ = true;
  reader.lf_mode_ = lf_line_ends;
  reader.end_char_ = lf_line_ends ? '\n' : '\r';
  reader.pending_lf_ = after_cr && !lf_line_ends;
  return reader;
}

std::size_t LineReader::next_own(void* own, const char** data) {
  return static_cast<OwnBuffer*>(own)->next(data);
}

LineReader::LineReader(LineReader&&) noexcept = default;
LineReader& LineReader::operator=(LineReader&&) noexcept = default;
LineReader::~LineReader() = default;

// Bits for bytes past end_ come from the slack and are masked off: from 960 with end_ 1000 keeps
// the low 40 bits.
std::uint64_t LineReader::specials_in_block(std::size_t from) const {
  std::uint64_t bits = specials_(data_ + from, end_char_);
  const std::size_t valid = end_ - from;
  if (valid < block) bits &= (std::uint64_t{1} << valid) - 1;
  return bits;
}

// The first line end, NUL or Ctrl-Z at or after `from`, else end_.
std::size_t LineReader::find_special(std::size_t from) {
  // A position outside the cached block rescans from it. Inside the block, the bits before it are
  // cleared: with block_start_ 128 and from 130, the low 2 bits go.
  if (from < block_start_ || from - block_start_ >= block) {
    if (from >= end_) return end_;
    block_start_ = from;
    block_bits_ = specials_in_block(from);
  } else {
    block_bits_ &= ~std::uint64_t{0} << (from - block_start_);
  }
  // When no block up to end_ holds a special byte, the cache is marked empty.
  while (block_bits_ == 0) {
    block_start_ += block;
    if (block_start_ >= end_) {
      block_start_ = no_block;
      return end_;
    }
    block_bits_ = specials_in_block(block_start_);
  }
  return block_start_ + static_cast<std::size_t>(std::countr_zero(block_bits_));
}

// data_ may now point elsewhere, so the block cache is dropped. source_done_ keeps the source from
// being asked again after it gave 0.
bool LineReader::fill() {
  if (source_done_) return false;
  const std::size_t n = next_.next(next_.blocks, &data_);
  pos_ = 0;
  end_ = n;
  block_start_ = no_block;
  if (n == 0) source_done_ = true;
  return n != 0;
}

bool LineReader::at_end_slow() {
  if (ctrl_z_) return true;
  if (pos_ == end_ && !fill()) return true;
  // A CR ended the last buffer: its LF is skipped, and if that LF was the last byte, another fill
  // is needed.
  if (pending_lf_) {
    pending_lf_ = false;
    if (data_[pos_] == '\n' && ++pos_ == end_ && !fill()) return true;
  }
  if (data_[pos_] == ctrl_z) {
    ctrl_z_ = true;
    return true;
  }
  return false;
}

std::string_view LineReader::next_line_scanned() {
  if (at_end()) error_stop("Input past end of file");
  if (!decided_) return gather_line();
  const std::size_t stop = find_special(pos_);
  // Only a line end found first takes this path. A NUL or Ctrl-Z first, or no special byte left in
  // the buffer, goes to gather_line.
  if (stop < end_ && data_[stop] == end_char_) {
    const char* p = data_ + pos_;
    std::size_t length = stop - pos_;
    if (lf_mode_ && length > 0 && p[length - 1] == '\r') --length;
    after_end(stop + 1);
    return {p, length};
  }
  return gather_line();
}

// The first line end in [p, e), or null. Until one is met the file's kind
// is open: a CR or an LF, whichever comes first, decides it.
const char* LineReader::find_line_end(const char* p, const char* e) {
  const auto n = static_cast<std::size_t>(e - p);
  // Until decided, the LF search stops at the first CR. For "ab\r\n" it covers only "ab" and the
  // CR decides; for "a\n\r" the LF is found and makes an LF file.
  if (decided_) return static_cast<const char*>(std::memchr(p, end_char_, n));
  const char* cr = static_cast<const char*>(std::memchr(p, '\r', n));
  const char* lf =
      static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>((cr ? cr : e) - p)));
  if (lf) {
    decided_ = true;
    lf_mode_ = true;
    end_char_ = '\n';
    return lf;
  }
  if (cr) decided_ = true;
  return cr;
}

// A line that holds a NUL, ends at a Ctrl-Z or runs past the buffer, or the
// first line.
std::string_view LineReader::gather_line() {
  bool gathering = false;
  for (;;) {
    const char* const base = data_;
    const char* p = base + pos_;
    const char* const e = base + end_;
    const char* cr = find_line_end(p, e);
    const char* stop = cr ? cr : e;
    // A Ctrl-Z before the line end cuts the line there and ends the file.
    if (const void* z = std::memchr(p, ctrl_z, static_cast<std::size_t>(stop - p))) {
      stop = static_cast<const char*>(z);
      cr = nullptr;
      ctrl_z_ = true;
    }
    const auto length = static_cast<std::size_t>(stop - p);
    const bool has_nul = std::memchr(p, 0, length) != nullptr;

    // The view points into the buffer only on the first pass and when no NUL must be dropped.
    if (!gathering && !has_nul && (cr || ctrl_z_)) {
      // The whole line lies in the buffer.
      if (cr) {
        after_end(static_cast<std::size_t>(cr - base) + 1);
        if (lf_mode_ && length > 0 && p[length - 1] == '\r') return {p, length - 1};
      } else {
        pos_ = static_cast<std::size_t>(stop - base);
      }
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
      after_end(static_cast<std::size_t>(cr - base) + 1);
      // The CR before the LF may have come from the previous buffer, so it is checked on the
      // gathered string.
      if (lf_mode_ && !long_line_.empty() && long_line_.back() == '\r') long_line_.pop_back();
      return long_line_;
    }
    if (ctrl_z_) {
      pos_ = static_cast<std::size_t>(stop - base);
      return long_line_;
    }
    pos_ = end_;
    // The source ended without a line end: what was gathered is the last line.
    if (!fill()) return long_line_;  // a last line without CR
  }
}

}  // namespace traffic
