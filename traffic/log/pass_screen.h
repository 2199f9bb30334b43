#pragma once
// What the reading pass shows while it runs: the error list's heading, and
// the line count on row 25 that stays put while rows 1-24 scroll.

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/screen.h"
#include "traffic/stats/error_list.h"
#include "traffic/stats/traffic_stats.h"
#include "traffic/text/centre.h"
#include "traffic/text/progress_count.h"
#include "traffic/text/progress_row.h"

namespace traffic {

inline constexpr int colour_progress = 10;
inline constexpr int colour_timing = 13;
inline constexpr int colour_corrupted = 14;

// The store the pass fills and the outputs it writes to.
struct PassContext {
  TrafficStats& stats;
  platform::Screen& screen;
  ErrorList& errors;  // goes to the screen when printer output is suppressed
  bool suppress_printer = false;
  // Called every thousand lines, so the view can catch up with the count.
  std::function<void()> tick;
  // Called once with the first line, before anything is written: checks
  // that would stop the run anyway stop it there.
  std::function<void(std::string_view first_line)> first_line_read;
};

// Row 25 holds the count while rows 1-24 scroll; the whole screen scrolls
// again afterwards, also when the pass ends in an error.
class KeepLastRow {
 public:
  explicit KeepLastRow(platform::Screen& s) : screen_(s) {
    screen_.set_scroll_region(platform::ScrollRegion::keep_last_row);
  }
  ~KeepLastRow() { screen_.set_scroll_region(platform::ScrollRegion::whole); }
  KeepLastRow(const KeepLastRow&) = delete;
  KeepLastRow& operator=(const KeepLastRow&) = delete;

 private:
  platform::Screen& screen_;
};

// The error list's heading, and the progress label on row 25; when the list
// goes to the screen it starts on a clear screen.
inline void write_error_heading(PassContext& ctx) {
  auto& screen = ctx.screen;
  if (ctx.suppress_printer) {
    screen.clear();
    const int row = screen.row(), col = screen.col();
    write_progress_label(screen);
    screen.locate(row, col);
  } else {
    write_progress_label(screen);
  }
  TextOutput& out = ctx.errors.out();
  write_centred(out, "LOG FILE ERRORS");
  write_centred(out, "---------------");
  out.line_end();
}

// The count of lines read, shown on row 25 at every tenth line. Row 25 is
// not written otherwise during the pass (the list goes to the printer, or
// scrolls in rows 1-24 above it), so the count is written into the screen
// only when the view may look: every thousand lines, when it is asked to
// redraw, and when the pass ends, by an error too. The screen then holds
// what writing it every tenth line would have left there.
class PassProgress {
 public:
  explicit PassProgress(PassContext& ctx) : ctx_(ctx) {}
  ~PassProgress() {
    if (!pending_) return;
    // The pen the pass left, as the lines after the last tenth one set it.
    const int colour = ctx_.screen.colour();
    write();
    ctx_.screen.set_colour(colour);
  }
  PassProgress(const PassProgress&) = delete;
  PassProgress& operator=(const PassProgress&) = delete;

  // A tenth line: `lines` is the count of lines read, `count` the same whole.
  void reached(std::uint32_t count, float lines) {
    lines_ = lines;
    pending_ = true;
    // The view redraws at its own pace; asking it every thousand lines is
    // often enough and keeps its clock out of the loop.
    if (count % 1000 == 0) {
      write();
      if (ctx_.tick) ctx_.tick();
    }
  }

 private:
  void write() {
    auto& screen = ctx_.screen;
    const int row = screen.row(), col = screen.col();
    screen.set_colour(colour_progress);
    shown_.show(screen, progress_row, progress_count_col, lines_);
    if (ctx_.suppress_printer) screen.locate(row, col);
    pending_ = false;
  }

  PassContext& ctx_;
  ProgressCount shown_;
  float lines_ = 0;
  bool pending_ = false;
};

}  // namespace traffic
