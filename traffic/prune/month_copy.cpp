// The month's lines to the archive, the rest to the new log.
#include "traffic/prune/month_copy.h"

#include <cstring>
#include <limits>

#include "traffic/log/log_line.h"
#include "traffic/text/line_reader.h"

namespace traffic {

MonthCopy::MonthCopy(platform::FileWriter& archive, platform::FileWriter& new_log, const Rule& rule,
                     std::function<void(std::uint64_t)> on_tenth_line)
    : archive_(archive),
      new_log_(new_log),
      output_(&archive),
      next_month_(month_after(rule.month)),
      month_lines_(rule.month_lines.value_or(std::numeric_limits<std::uint64_t>::max())),
      line_end_(rule.lf_line_ends ? "\n" : "\r\n"),
      on_tenth_line_(std::move(on_tenth_line)) {}

void MonthCopy::flush_run() {
  if (run_start_ != run_end_) output_->write_run({run_start_, run_end_});
  run_start_ = run_end_ = nullptr;
}

void MonthCopy::end_archive() {
  if (!archiving_) return;
  flush_run();
  archive_.sync();
  archive_.close();
  output_ = &new_log_;
  archiving_ = false;
}

void MonthCopy::line(std::string_view text, bool in_place) {
  ++lines_;
  if (lines_ == next_count_) {
    next_count_ += 10;
    if (on_tenth_line_) on_tenth_line_(lines_);
  }
  // The first line always belongs to the month.
  if (archiving_ && lines_ > 1 && (lines_ > month_lines_ || starts_month(text, next_month_))) {
    end_archive();
  }
  if (in_place && std::memcmp(text.data() + text.size(), line_end_.data(), line_end_.size()) == 0) {
    if (text.data() != run_end_) {
      flush_run();
      run_start_ = text.data();
    }
    run_end_ = text.data() + text.size() + line_end_.size();
    return;
  }
  flush_run();
  output_->write_line(text);
}

void copy_lines(LineReader& reader, MonthCopy& copy) {
  while (!reader.at_end()) {
    // Most lines in bulk; the rest, and those the bulk stops at, one at a time.
    reader.take_plain_lines([&](std::string_view line) {
      copy.line(line, false);
      return true;
    });
    if (!reader.at_end()) copy.line(reader.next_line(), false);
  }
}

}  // namespace traffic
