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
  for (Batch& b : batches_) b.records.reserve(sizes_.batch_lines);
  filling_ = &batches_[0];
  reader_ = platform::start_quiet_thread([this] { read_all(); });
}

LinePipeline::~LinePipeline() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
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

bool LinePipeline::next_batch() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (records_ != nullptr) {
      // The batch taken before is done with: its slot and blocks may be reused.
      ++done_with_;
      records_ = nullptr;
      changed_.notify_all();
    }
    changed_.wait(lock, [&] { return published_ > done_with_ || finished_; });
    if (published_ > done_with_) {
      const Batch& b = batches_[done_with_ % batches_.size()];
      records_ = &b.records;
      side_ = &b.side;
      lone_ = b.lone;
      taken_ = 0;
      ready_end_ = b.records.size();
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

// The batch being filled goes to the pass, and the next slot is taken as
// soon as the pass has finished what it held before.
void LinePipeline::publish(std::unique_lock<std::mutex>& lock) {
  ++published_;
  changed_.notify_all();
  const std::uint64_t slots = batches_.size();
  changed_.wait(lock, [&] { return stop_ || published_ - done_with_ < slots; });
  if (stop_) throw Stopped{};
  filling_ = &batches_[published_ % slots];
  filling_->records.clear();
  filling_->side.clear();
}

void LinePipeline::wait_taken(std::unique_lock<std::mutex>& lock, std::uint64_t count) {
  changed_.wait(lock, [&] { return stop_ || done_with_ >= count; });
  if (stop_) throw Stopped{};
}

std::size_t LinePipeline::next_block(const char*& data) {
  // The block being left is free at once when no line points into it: a
  // line across blocks is gathered into the reader's own string.
  if (block_data_ != nullptr && !blocks_[current_block_].holds_lines)
    blocks_[current_block_].in_use = false;
  std::unique_lock lock(mutex_);
  const auto free_block = [&] {
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
      const Block& b = blocks_[i];
      if (!b.in_use || (i != current_block_ && done_with_ > b.last_batch)) return i;
    }
    return blocks_.size();
  };
  std::size_t chosen = free_block();
  if (chosen == blocks_.size()) {
    // Every block holds lines of batches not yet taken: hand over what is
    // filled so far, or nothing would ever free one.
    if (!filling().records.empty()) publish(lock);
    changed_.wait(lock, [&] { return stop_ || (chosen = free_block()) != blocks_.size(); });
    if (stop_) throw Stopped{};
  }
  Block& b = blocks_[chosen];
  b.in_use = true;
  b.holds_lines = false;
  current_block_ = chosen;
  lock.unlock();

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
  try {
    Blocks blocks{this};
    LineReader reader(LineReader::FromBlocks{}, blocks);
    LineFacts facts;
    while (!reader.at_end()) {
      const std::string_view line = reader.next_line();
      const PassLine p = facts(line);
      const auto at = reinterpret_cast<std::uintptr_t>(line.data());
      const auto block_at = reinterpret_cast<std::uintptr_t>(block_data_);
      const bool in_block =
          line.empty() || (at >= block_at && at + line.size() <= block_at + block_size_);
      if (!in_block && line.size() >= sizes_.long_line) {
        // It lies in the reader's own string until the next line is read.
        std::unique_lock lock(mutex_);
        if (!filling().records.empty()) publish(lock);
        filling().lone = p;
        filling().records.push_back({0, lone_bit});
        const std::uint64_t lone = published_;
        publish(lock);
        wait_taken(lock, lone + 1);
        continue;
      }
      Batch& b = filling();
      if (in_block) {
        if (!line.empty()) {
          Block& holder = blocks_[current_block_];
          holder.holds_lines = true;
          holder.last_batch = published_;
        }
        b.records.push_back(record_of(p, at, 0));
      } else {
        b.records.push_back(record_of(p, b.side.size(), side_bit));
        b.side.append(line);
      }
      if (b.records.size() >= sizes_.batch_lines || b.side.size() >= sizes_.long_line) {
        std::unique_lock lock(mutex_);
        publish(lock);
      }
    }
    std::lock_guard lock(mutex_);
    if (!filling().records.empty()) ++published_;
    finished_ = true;
  } catch (const Stopped&) {
    return;
  } catch (...) {
    std::lock_guard lock(mutex_);
    if (!filling().records.empty()) ++published_;
    failure_ = std::current_exception();
    finished_ = true;
  }
  changed_.notify_all();
}

}  // namespace traffic
