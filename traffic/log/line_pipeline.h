#pragma once
// The log's lines read, split and classified on a second thread, a batch at
// a time, while the pass counts the batch before: a line source for
// run_log_pass that gives the same lines as ClassifiedLines over a
// LineReader of the same bytes, failures included, in the same order.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/byte_source.h"
#include "traffic/log/pass_line.h"

namespace traffic {

class LineReader;

class LinePipeline {
 public:
  struct Sizes {
    std::size_t block = std::size_t{1} << 20;  // bytes read at once
    std::size_t blocks = 8;
    std::size_t batch_lines = 8192;
    // The two sides run at about one pace, each faster than the other now
    // and then: six batches take up those spells where three left one side
    // waiting (about 6 % of the run).
    std::size_t batches = 6;
    // Lines this long are handed over where they lie, and the reading
    // waits for them: they are never copied.
    std::size_t long_line = std::size_t{1} << 20;
  };

  // Starts reading `file`, which must outlive the pipeline. Throws
  // std::system_error when no thread can be started.
  explicit LinePipeline(platform::ByteSource& file) : LinePipeline(file, Sizes{}) {}
  LinePipeline(platform::ByteSource& file, Sizes sizes);
  // Stops the reading wherever it is.
  ~LinePipeline();
  LinePipeline(const LinePipeline&) = delete;
  LinePipeline& operator=(const LinePipeline&) = delete;

  // Rethrows what the reading threw, once every line before it is taken.
  bool at_end() {
    if (taken_ < ready_end_) return false;
    return !next_batch();
  }
  // The next line; its text stays valid until the next call of at_end or
  // next. At the end: ErrorStop "Input past end of file".
  PassLine next() {
    if (at_end()) end_reached();
    const Record r = records_[taken_++];
    if (r.bits & lone_bit) [[unlikely]]
      return lone_;
    const char* text = r.bits & side_bit ? side_->data() + r.where
                                         : reinterpret_cast<const char*>(r.where);
    return {{text, static_cast<std::size_t>(r.bits & field_mask)},
            {static_cast<LineKind>((r.bits >> kind_shift) & 15),
             static_cast<int>((r.bits >> colon_shift) & field_mask)},
            static_cast<int>((r.bits >> order_shift) & 3) - 1};
  }
  // True when the next call of at_end or next may let go of the text of
  // every line taken so far.
  bool batch_used_up() const { return taken_ == ready_end_; }
  // The line last taken lies where the file's bytes were read, and what
  // followed it there is right after it: it was not gathered from two
  // blocks or put together without its NULs.
  bool last_in_place() const {
    return records_ != nullptr && taken_ != 0 &&
           (records_[taken_ - 1].bits & (side_bit | lone_bit)) == 0;
  }
  // The file's lines end in a lone LF; known once a line is taken.
  bool lf_line_ends() const { return lf_line_ends_; }
  // The reading stopped at a Ctrl-Z, not at the end of the bytes; known
  // once at_end has said so.
  bool ended_at_ctrl_z() const { return ended_at_ctrl_z_; }

 private:
  // Two lines, as adjacent lines are fetched in pairs.
  static constexpr std::size_t cache_line = 128;
  // A line in 16 bytes, as every one of them crosses from core to core:
  // length and colon in 25 bits each (blocks and copied lines are shorter),
  // kind, order + 1, and where the text lies.
  struct Record {
    std::uintptr_t where;  // the text, or its offset in the side bytes
    std::uint64_t bits;
  };
  static constexpr std::size_t field_bits = 25;
  static constexpr std::uint64_t field_mask = (std::uint64_t{1} << field_bits) - 1;
  static constexpr int colon_shift = 25, kind_shift = 50, order_shift = 54;
  static constexpr std::uint64_t side_bit = std::uint64_t{1} << 56;
  static constexpr std::uint64_t lone_bit = std::uint64_t{1} << 57;
  static Record record_of(const PassLine& p, std::uintptr_t where, std::uint64_t flags);

  struct Batch {
    std::unique_ptr<Record[]> records;  // batch_lines of them
    std::size_t count = 0;
    std::string side;  // lines that lie in no block: across two, or with NULs
    PassLine lone;     // a line of any length, where the reader keeps it
    bool lf_line_ends = false;
  };
  struct Block {
    std::unique_ptr<char[]> bytes;
    // Its lines are in batches up to this one; free once that is taken.
    std::uint64_t last_batch = 0;
    bool in_use = false;
    bool holds_lines = false;  // some batch points into it
  };
  struct Stopped {};

  bool next_batch();
  [[noreturn]] static void end_reached();

  // The reading thread.
  void read_all();
  void take_line(std::string_view line, LineFacts& facts);
  std::size_t next_block(const char*& data);
  void publish();
  void wait_taken(std::uint64_t count);
  std::uint64_t done_with() const;  // throws Stopped once the pass has gone
  Batch& filling() { return *filling_; }

  platform::ByteSource& file_;
  const Sizes sizes_;
  std::vector<Batch> batches_;
  std::vector<Block> blocks_;

  // Each side's count on a cache line of its own, away from the fields
  // either side changes on every line. The counts only grow; each side
  // spins a little on the other's before it sleeps, as a sleep and a wake
  // cost more than a batch.
  static constexpr std::uint64_t finished_bit = std::uint64_t{1} << 63;  // in published_
  static constexpr std::uint64_t stop_bit = std::uint64_t{1} << 63;      // in done_with_
  alignas(cache_line) std::atomic<std::uint64_t> published_{0};  // batches handed to the pass
  alignas(cache_line) std::atomic<std::uint64_t> done_with_{0};  // batches the pass has finished
  std::exception_ptr failure_;  // set before finished_bit
  bool ended_at_ctrl_z_ = false;  // likewise

  // The reading thread's own.
  alignas(cache_line) Batch* filling_ = nullptr;  // the slot of the batch being filled
  std::uint64_t filled_ = 0;                       // its number
  std::size_t current_block_ = 0;
  const char* block_data_ = nullptr;
  std::size_t block_size_ = 0;
  const LineReader* splitter_ = nullptr;

  // The pass's own.
  alignas(cache_line) const Record* records_ = nullptr;
  const std::string* side_ = nullptr;
  PassLine lone_;
  std::size_t taken_ = 0;
  std::size_t ready_end_ = 0;
  bool lf_line_ends_ = false;
  std::uint64_t taking_ = 0;  // the number of the batch taken
  bool rethrown_ = false;

  alignas(cache_line) std::thread reader_;
};

}  // namespace traffic
