// The month's lines to the archive, the rest to the new log.
#include "traffic/prune/month_copy.h"

#include <limits>

#include "traffic/text/line_reader.h"

namespace traffic {

MonthCopy::MonthCopy(platform::FileWriter& archive, platform::FileWriter& new_log, const Rule& rule,
                     std::function<void(std::uint64_t)> on_tenth_line)
    : archive_(archive),
      new_log_(new_log),
      output_(&archive),
      next_month_(month_after(rule.month)),
      month_lines_(rule.month_lines.value_or(std::numeric_limits<std::uint64_t>::max())),
      lf_line_ends_(rule.lf_line_ends),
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

void MonthCopy::tenth_line() {
  next_count_ += 10;
  if (on_tenth_line_) on_tenth_line_(lines_);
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
