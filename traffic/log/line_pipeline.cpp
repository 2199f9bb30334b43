// Reading and classifying the log on a thread of its own, in batches.
#include "traffic/log/line_pipeline.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/quiet_thread.h"
#include "traffic/text/error_stop.h"
#include "traffic/text/line_reader.h"

namespace traffic {

LinePipeline::LinePipeline(platform::ByteSource& file, Sizes sizes)
    : file_(file),
      sizes_{std::clamp<std::size_t>(sizes.block, 1, field_mask / 2),
             std::max<std::size_t>(sizes.blocks, 2), std::max<std::size_t>(sizes.batch_lines, 1),
             std::max<std::size_t>(sizes.batches, 2),
             std::min<std::size_t>(sizes.long_line, field_mask / 2)},
      batches_(sizes_.batches),
      blocks_(sizes_.blocks) {
  for (Batch& b : batches_) b.records = std::make_unique_for_overwrite<Record[]>(sizes_.batch_lines);
  filling_ = &batches_[0];
  reader_ = platform::start_quiet_thread([this] { read_all(); });
}

LinePipeline::~LinePipeline() {
  done_with_.fetch_or(stop_bit);
  done_with_.notify_all();
  reader_.join();
}

void LinePipeline::end_reached() { error_stop("Input past end of file"); }

LinePipeline::Record LinePipeline::record_of(const PassLine& p, std::uintptr_t where,
                                             std::uint64_t flags) {
  return {where, static_cast<std::uint64_t>(p.text.size()) |
                     static_cast<std::uint64_t>(p.cls.colon) << colon_shift |
                     static_cast<std::uint64_t>(p.cls.kind) << kind_shift |
                     static_cast<std::uint64_t>(p.order + 1) << order_shift | flags};
}

namespace {

// Waits until `ready` holds of the counter's value: a short spin, then
// sleeps until the counter changes.
template <class Ready>
std::uint64_t await(const std::atomic<std::uint64_t>& counter, Ready ready) {
  std::uint64_t v = counter.load(std::memory_order_acquire);
  for (int spin = 0; !ready(v) && spin < 4000; ++spin) {
#if defined(__SSE2__)
    __builtin_ia32_pause();
#endif
    v = counter.load(std::memory_order_acquire);
  }
  while (!ready(v)) {
    counter.wait(v, std::memory_order_acquire);
    v = counter.load(std::memory_order_acquire);
  }
  return v;
}

}  // namespace

bool LinePipeline::next_batch() {
  for (;;) {
    if (records_ != nullptr) {
      // The batch taken before is done with: its slot and blocks may be reused.
      records_ = nullptr;
      done_with_.store(++taking_, std::memory_order_release);
      done_with_.notify_one();
    }
    const std::uint64_t published = await(published_, [&](std::uint64_t v) {
      return (v & ~finished_bit) > taking_ || (v & finished_bit) != 0;
    });
    if ((published & ~finished_bit) > taking_) {
      const Batch& b = batches_[static_cast<std::size_t>(taking_ % batches_.size())];
      records_ = b.records.get();
      side_ = &b.side;
      lone_ = b.lone;
      lf_line_ends_ = b.lf_line_ends;
      taken_ = 0;
      ready_end_ = b.count;
      if (ready_end_ != 0) return true;
      continue;
    }
    if (failure_ && !rethrown_) {
      rethrown_ = true;
      std::rethrow_exception(failure_);
    }
    return false;
  }
}

std::uint64_t LinePipeline::done_with() const {
  const std::uint64_t v = done_with_.load(std::memory_order_acquire);
  if (v & stop_bit) throw Stopped{};
  return v;
}

// The batch being filled goes to the pass, and the next slot is taken as
// soon as the pass has finished what it held before.
void LinePipeline::publish() {
  filling_->lf_line_ends = splitter_->lf_line_ends();
  published_.store(++filled_, std::memory_order_release);
  published_.notify_one();
  const std::uint64_t slots = batches_.size();
  await(done_with_, [&](std::uint64_t v) { return (v & stop_bit) || filled_ - v < slots; });
  done_with();
  filling_ = &batches_[static_cast<std::size_t>(filled_ % slots)];
  filling_->count = 0;
  filling_->side.clear();
}

void LinePipeline::wait_taken(std::uint64_t count) {
  await(done_with_, [&](std::uint64_t v) { return (v & stop_bit) || v >= count; });
  done_with();
}

std::size_t LinePipeline::next_block(const char*& data) {
  // The block being left is free at once when no line points into it: a
  // line across blocks is gathered into the reader's own string.
  if (block_data_ != nullptr && !blocks_[current_block_].holds_lines)
    blocks_[current_block_].in_use = false;
  const auto free_block = [&](std::uint64_t done) {
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
      const Block& b = blocks_[i];
      if (!b.in_use || (i != current_block_ && done > b.last_batch)) return i;
    }
    return blocks_.size();
  };
  std::size_t chosen = free_block(done_with());
  if (chosen == blocks_.size()) {
    // Every block holds lines of batches not yet taken: hand over what is
    // filled so far, or nothing would ever free one.
    if (filling().count != 0) publish();
    await(done_with_, [&](std::uint64_t v) {
      return (v & stop_bit) || (chosen = free_block(v)) != blocks_.size();
    });
    done_with();
  }
  Block& b = blocks_[chosen];
  b.in_use = true;
  b.holds_lines = false;
  current_block_ = chosen;

  if (!b.bytes) {
    b.bytes = std::make_unique_for_overwrite<char[]>(sizes_.block + LineReader::block_slack);
    std::memset(b.bytes.get() + sizes_.block, 0, LineReader::block_slack);
  }
  const std::size_t n = file_.read(b.bytes.get(), sizes_.block);
  block_data_ = b.bytes.get();
  block_size_ = n;
  data = block_data_;
  return n;
}

void LinePipeline::read_all() {
  struct Blocks {
    LinePipeline* pipeline;
    std::size_t next_block(const char*& data) { return pipeline->next_block(data); }
  };
  Blocks blocks{this};
  LineReader reader(LineReader::FromBlocks{}, blocks);
  splitter_ = &reader;
  try {
    LineFacts facts;
    while (!reader.at_end()) {
      // Most lines lie whole in the block: taken in bulk, straight into the batch.
      const std::size_t before = filling().count;
      bool full = false;
      reader.take_plain_lines_marked(':', [&](std::string_view line, int colon) {
        Batch& b = filling();
        b.records[b.count] =
            record_of(facts(line, colon), reinterpret_cast<std::uintptr_t>(line.data()), 0);
        full = ++b.count == sizes_.batch_lines;
        return !full;
      });
      if (filling().count != before) {
        Block& holder = blocks_[current_block_];
        holder.holds_lines = true;
        holder.last_batch = filled_;
      }
      if (full) {
        publish();
        continue;
      }
      if (reader.at_end()) break;
      take_line(reader.next_line(), facts);
    }
  } catch (const Stopped&) {
    return;
  } catch (...) {
    failure_ = std::current_exception();
  }
  ended_at_ctrl_z_ = reader.ended_at_ctrl_z();
  // The last batch and the end in one store, so the pass sees both at once.
  if (filling().count != 0) {
    filling().lf_line_ends = reader.lf_line_ends();
    ++filled_;
  }
  published_.store(filled_ | finished_bit, std::memory_order_release);
  published_.notify_one();
}

// A line the long way: in the block, in the reader's own string, or long.
void LinePipeline::take_line(std::string_view line, LineFacts& facts) {
  const PassLine p = facts(line);
  const auto at = reinterpret_cast<std::uintptr_t>(line.data());
  const auto block_at = reinterpret_cast<std::uintptr_t>(block_data_);
  // A line in the block has its line end there after it; the last line
  // of a file without one is gathered like the lines across blocks.
  const bool in_block = at >= block_at && at + line.size() < block_at + block_size_;
  if (!in_block && line.size() >= sizes_.long_line) {
    // It lies in the reader's own string until the next line is read.
    if (filling().count != 0) publish();
    filling().lone = p;
    filling().records[0] = {0, lone_bit};
    filling().count = 1;
    const std::uint64_t lone = filled_;
    publish();
    wait_taken(lone + 1);
    return;
  }
  Batch& b = filling();
  if (in_block) {
    Block& holder = blocks_[current_block_];
    holder.holds_lines = true;
    holder.last_batch = filled_;
    b.records[b.count++] = record_of(p, at, 0);
  } else {
    b.records[b.count++] = record_of(p, b.side.size(), side_bit);
    b.side.append(line);
  }
  if (b.count == sizes_.batch_lines || b.side.size() >= sizes_.long_line) publish();
}

}  // namespace traffic
