#pragma once
// The removal's copy of the old log, line by line in order: the month's
// lines into the archive, every later one into the new log, each line once
// and with the log's own line end. Runs of lines that lie where they were
// read, their line ends with them, go out as they lie, in one write.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "platform/file_writer.h"
#include "traffic/log/log_line.h"

namespace traffic {

class LineReader;

class MonthCopy {
 public:
  struct Rule {
    float month = 0;  // of the first line
    // The lines the report took in: no later line is archived, whatever
    // its month. None: only a line of the following month ends the month.
    std::optional<std::uint64_t> month_lines;
    bool lf_line_ends = false;
  };

  // `on_tenth_line` is called with the count at every tenth line.
  MonthCopy(platform::FileWriter& archive, platform::FileWriter& new_log, const Rule& rule,
            std::function<void(std::uint64_t count)> on_tenth_line);

  // The next line. `in_place`: it lies where the file's bytes were read,
  // with what followed it there right after it, until flush_run.
  void line(std::string_view text, bool in_place) {
    ++lines_;
    if (lines_ == next_count_) [[unlikely]]
      tenth_line();
    // The first line always belongs to the month.
    if (archiving_ && lines_ > 1 && (lines_ > month_lines_ || starts_month(text, next_month_)))
        [[unlikely]]
      end_archive();
    const char* const end = text.data() + text.size();
    if (in_place && (lf_line_ends_ ? end[0] == '\n' : end[0] == '\r' && end[1] == '\n')) {
      if (text.data() != run_end_) {
        flush_run();
        run_start_ = text.data();
      }
      run_end_ = end + (lf_line_ends_ ? 1 : 2);
      return;
    }
    flush_run();
    output_->write_line(text);
  }
  // The lines given in place may go away after this.
  void flush_run();
  // No more lines go to the archive, which is synced and closed.
  void end_archive();

  bool archiving() const { return archiving_; }
  std::uint64_t lines() const { return lines_; }

 private:
  platform::FileWriter& archive_;
  platform::FileWriter& new_log_;
  platform::FileWriter* output_;
  void tenth_line();

  float next_month_;
  std::uint64_t month_lines_;
  bool lf_line_ends_;
  std::function<void(std::uint64_t)> on_tenth_line_;
  bool archiving_ = true;
  std::uint64_t lines_ = 0;
  std::uint64_t next_count_ = 10;  // the next multiple of 10, without a division per line
  const char* run_start_ = nullptr;
  const char* run_end_ = nullptr;
};

// Every line `reader` has left, most in bulk, into `copy`.
void copy_lines(LineReader& reader, MonthCopy& copy);

}  // namespace traffic
