#pragma once
// Whole lines of a text file: a CR ends a line and takes one LF right after
// it along; a lone LF stays in the line; NUL bytes are dropped; Ctrl-Z (26)
// ends the file. Lines have no length limit. A file whose first line ends in
// a lone LF (an LF before any CR) came through a Unix tool: there every LF
// ends a line and a CR right before it goes with it.

#include <algorithm>
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "traffic/text/special_bytes.h"

namespace traffic {

// Anything that fills a buffer: read(buf, n) gives the count read, 0 at the
// end of the data, and throws on failure (platform::FileReader does).
template <class Source>
concept ByteSource = requires(Source& s, char* buf, std::size_t n) {
  { s.read(buf, n) } -> std::convertible_to<std::size_t>;
};

// Anything that hands out blocks of bytes it keeps: next_block(data) points
// data at the next block and gives its size, 0 at the end. A block stays as
// it is until the next call, and LineReader::block_slack bytes past its end
// can be read (their values are never used).
template <class Blocks>
concept BlockSource = requires(Blocks& b, const char*& data) {
  { b.next_block(data) } -> std::convertible_to<std::size_t>;
};

class LineReader {
  static constexpr std::size_t block = 64;
  static constexpr std::size_t stretch = 16 * block;

 public:
  static constexpr std::size_t default_buffer_size = std::size_t{1} << 20;
  // Scans load whole 64-byte blocks, up to this far past the data.
  static constexpr std::size_t block_slack = block;
  struct FromBlocks {};

  // Reads through `source`, which must outlive the reader.
  template <ByteSource Source>
  explicit LineReader(Source& source, std::size_t buffer_size = default_buffer_size)
      : LineReader(ReadFn{&source,
                          [](void* s, char* buf, std::size_t n) -> std::size_t {
                            return static_cast<Source*>(s)->read(buf, n);
                          }},
                   buffer_size) {}
  // Scans the blocks of `blocks` where they lie, without a copy; a line
  // view points into them when the line lies in one block.
  template <BlockSource Blocks>
  LineReader(FromBlocks, Blocks& blocks)
      : LineReader(NextFn{&blocks, [](void* b, const char** data) -> std::size_t {
                            return static_cast<Blocks*>(b)->next_block(*data);
                          }}) {}
  // Reads the bytes of a file held in memory.
  explicit LineReader(std::string bytes, std::size_t buffer_size = default_buffer_size);
  // Reads bytes that go on from a line end of a file already read in
  // part: its line ends are known (`lf_line_ends` as the first reader
  // found them), and `after_cr` says the bytes before ended in a CR, whose
  // LF, should it come first here, goes with it.
  static LineReader continuing(std::string bytes, bool lf_line_ends, bool after_cr);

  LineReader(LineReader&&) noexcept;
  LineReader& operator=(LineReader&&) noexcept;
  ~LineReader();

  // No character left, or the next one is Ctrl-Z.
  bool at_end() {
    if (!ctrl_z_ && !pending_lf_ && pos_ < end_ && data_[pos_] != ctrl_z) return false;
    return at_end_slow();
  }
  // The file's lines end in a lone LF; known once the first line is read.
  bool lf_line_ends() const { return lf_mode_; }
  // The end came at a Ctrl-Z, not at the end of the bytes; known once
  // at_end has said so.
  bool ended_at_ctrl_z() const { return ctrl_z_; }

  // The next line without its end. The view stays valid until the next call
  // of at_end or next_line. At the end: ErrorStop "Input past end of file".
  std::string_view next_line() {
    // The common case inline: the line ends at a CR (LF) that the block
    // scan finds. A NUL or Ctrl-Z before it, or a line start at a Ctrl-Z, is
    // a special byte first and goes the long way, as does a line start at
    // the end of the buffer and the first line, which decides the line end.
    const std::size_t from = pos_;
    if (block_start_ != no_block && from >= block_start_ && from - block_start_ < block &&
        from < end_ && !pending_lf_ && !ctrl_z_) {
      std::uint64_t bits = block_bits_ & (~std::uint64_t{0} << (from - block_start_));
      // The following blocks lie wholly after the line's start.
      while (bits == 0 && block_start_ + block < end_) {
        block_start_ += block;
        bits = block_bits_ = specials_in_block(block_start_);
      }
      if (bits != 0) {
        block_bits_ = bits;
        const std::size_t stop = block_start_ + static_cast<std::size_t>(std::countr_zero(bits));
        if (data_[stop] == end_char_) {
          if (!lf_mode_) {
            after_cr(stop + 1);
            return {data_ + from, stop - from};
          }
          pos_ = stop + 1;
          const std::size_t cr = stop > from && data_[stop - 1] == '\r' ? 1 : 0;
          return {data_ + from, stop - from - cr};
        }
      }
    }
    return next_line_scanned();
  }

  // Hands `take` each line from here on, as next_line would give it, that
  // ends in the buffer and holds no NUL or Ctrl-Z before its end, with
  // the state kept in registers. Returns when `take` returns false, or
  // before a line that needs next_line's long way, or at the end of the
  // buffer; at_end and next_line go on from there. Nothing is read.
  template <class Take>
  void take_plain_lines(Take&& take) {
    take_bulk('\0', [&](std::string_view line, int) { return take(line); });
  }
  // The same, with the place (from 1) of the first `mark` byte in each
  // line, 0 when it has none: take(line, place).
  template <class Take>
  void take_plain_lines_marked(char mark, Take&& take) {
    take_bulk(mark, take);
  }

 private:
  struct ReadFn {
    void* source;
    std::size_t (*read)(void*, char*, std::size_t);
  };
  struct NextFn {
    void* blocks;
    std::size_t (*next)(void*, const char**);
  };
  class MemorySource;
  class OwnBuffer;

  static constexpr char ctrl_z = 26;
  static constexpr std::size_t no_block = static_cast<std::size_t>(-1);

  template <class Take>
  void take_bulk(char mark, Take&& take) {
    if (!decided_ || pending_lf_ || ctrl_z_) return;
    const char* const d = data_;
    const std::size_t end = end_;
    const char end_char = end_char_;
    const bool lf = lf_mode_;
    std::size_t pos = pos_;
    // The special bytes a stretch at a time, found from the line's start;
    // each one is the end of the line it is in, or a NUL or Ctrl-Z that
    // sends the line the long way. The marks a word a block, and a word
    // of none after them.
    std::uint32_t at[stretch + 4];
    std::uint64_t marks[stretch / block + 1];
    for (std::size_t scanned = pos; scanned < end;) {
      const std::size_t size = std::min(stretch, end - scanned);
      const std::size_t count = positions_(d + scanned, size, end_char, mark, at, marks);
      marks[(size + block - 1) / block] = 0;
      const std::size_t base = scanned;
      scanned += size;
      for (std::size_t i = 0; i < count; ++i) {
        const std::size_t stop = base + at[i];
        if (d[stop] != end_char) goto done;
        std::size_t length = stop - pos;
        if (lf && length > 0 && d[stop - 1] == '\r') --length;
        const std::string_view line{d + pos, length};
        int place;
        if (pos >= base) {
          // The 64 marks from the line's start, out of two words.
          const std::size_t off = pos - base, word = off / block, shift = off % block;
          const std::uint64_t near = marks[word] >> shift | (marks[word + 1] << 1)
                                                                << (block - 1 - shift);
          const auto first = static_cast<std::size_t>(std::countr_zero(near));
          if (first < length && first < block)
            place = static_cast<int>(first) + 1;
          else if (length <= block)
            place = 0;
          else
            place = first_mark(line, mark);  // none in its first 64 bytes
        } else {
          place = first_mark(line, mark);  // begun in the stretch before
        }
        const bool more = take(line, place);
        pos = stop + 1;
        if (!lf) {
          if (pos == end) {
            pending_lf_ = true;
            goto done;
          }
          pos += d[pos] == '\n' ? 1 : 0;
        }
        if (!more) goto done;
      }
    }
  done:
    pos_ = pos;
    // The block scan of next_line starts afresh from here.
    block_start_ = no_block;
    block_bits_ = 0;
  }
  static int first_mark(std::string_view line, char mark) {
    const std::size_t at = line.find(mark);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
  }

  LineReader(ReadFn read, std::size_t buffer_size);
  explicit LineReader(NextFn next);
  static std::size_t next_own(void* own, const char** data);
  bool at_end_slow();
  bool fill();
  // Past a line end at `next` - 1.
  void after_end(std::size_t next) {
    if (lf_mode_)
      pos_ = next;
    else
      after_cr(next);
  }
  void after_cr(std::size_t next) {
    pos_ = next;
    if (pos_ < end_) {
      if (data_[pos_] == '\n') ++pos_;
    } else {
      pending_lf_ = true;
    }
  }
  std::string_view next_line_scanned();
  std::size_t find_special(std::size_t from);
  std::uint64_t specials_in_block(std::size_t from) const;
  const char* find_line_end(const char* p, const char* e);
  std::string_view gather_line();

  SpecialsFn specials_ = widest_specials();
  PositionsFn positions_ = widest_special_positions();
  std::unique_ptr<MemorySource> memory_;
  std::unique_ptr<OwnBuffer> own_;  // a byte source's blocks
  NextFn next_;
  const char* data_ = nullptr;  // the current block
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  // One bit per line end, NUL or Ctrl-Z in the block of the buffer that starts at
  // block_start_, those before the current line already cleared: most lines
  // end at the next bit without another look at their bytes.
  std::size_t block_start_ = no_block;
  std::uint64_t block_bits_ = 0;
  std::string long_line_;     // lines that straddle buffers or hold NULs
  bool source_done_ = false;  // the source gave 0
  bool ctrl_z_ = false;       // a Ctrl-Z was met: nothing more is read
  bool pending_lf_ = false;   // a CR ended the buffer: skip one LF next
  bool decided_ = false;      // the first line end was met
  bool lf_mode_ = false;      // it was a lone LF
  char end_char_ = '\r';      // the byte that ends a line
};

}  // namespace traffic
