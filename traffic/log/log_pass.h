#pragma once
// The reading pass over the log: report period from the first line, the
// error-list heading, then line by line to the end of the log or the first
// line of the following month. Nothing of a line is kept after it has been
// handled except its time stamp.
//
// A template over the line source and the handlers, so the pass costs no
// indirect call per line and tests can watch the dispatch directly.
// Source:   bool at_end(); std::string_view next_line();  (view valid until
//           the next call)
// Handlers: on_connected, on_disconnected, on_link_failure, on_begin, on_end,
//           on_connect_request (line, lines_read), and
//           on_task_line (line, lines_read, colon position).

#include <algorithm>
#include <bit>
#include <cstring>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/screen.h"
#include "traffic/stats/error_list.h"
#include "traffic/log/log_line.h"
#include "traffic/stats/traffic_stats.h"
#include "traffic/text/centre.h"
#include "traffic/text/error_stop.h"
#include "traffic/text/number_format.h"
#include "traffic/text/progress_count.h"
#include "traffic/text/progress_row.h"
#include "traffic/text/text_ops.h"

namespace traffic {

inline constexpr int colour_progress = 10;
inline constexpr int colour_timing = 13;
inline constexpr int colour_corrupted = 14;

struct PassContext {
  TrafficStats& stats;
  platform::Screen& screen;
  ErrorList& errors;  // goes to the screen when printer output is suppressed
  bool suppress_printer = false;
  // Called every thousand lines, so the view can catch up with the count.
  std::function<void()> tick;
};

namespace detail {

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

inline void write_heading(PassContext& ctx) {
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

inline void show_progress(PassContext& ctx, std::uint32_t count, ProgressCount& shown) {
  auto& screen = ctx.screen;
  const int row = screen.row(), col = screen.col();
  screen.set_colour(colour_progress);
  // Row 25 is not written otherwise during the pass: the list goes to the
  // printer, or scrolls in rows 1-24 above it.
  shown.show(screen, progress_row, progress_count_col, ctx.stats.lines_read);
  if (ctx.suppress_printer) screen.locate(row, col);
  // The view redraws at its own pace; asking it every thousand lines is
  // often enough and keeps its clock out of the loop.
  if (ctx.tick && count % 1000 == 0) ctx.tick();
}

inline std::string_view stamp_of(std::string_view line) {
  return line.substr(0, std::min<std::size_t>(line.size(), 11));
}

// Eight characters as one number that orders like the characters.
inline std::uint64_t big_endian_8(const char* p) {
  std::uint64_t v = 0;
  std::memcpy(&v, p, sizeof v);
  if constexpr (std::endian::native == std::endian::little) {
#if defined(__GNUC__)
    v = __builtin_bswap64(v);
#else
    std::uint64_t r = 0;
    for (int i = 0; i < 8; ++i, v >>= 8) r = r << 8 | (v & 0xff);
    v = r;
#endif
  }
  return v;
}

// compare_text for time stamps; two full 11-character stamps, nearly every
// line, take two whole-word compares instead of a call.
inline int compare_stamp(std::string_view a, std::string_view b) {
  if (a.size() == 11 && b.size() == 11) {
    const std::uint64_t a8 = big_endian_8(a.data()), b8 = big_endian_8(b.data());
    if (a8 != b8) return a8 < b8 ? -1 : 1;
    // Characters 4 to 11: the first five of them are equal by now.
    const std::uint64_t a_tail = big_endian_8(a.data() + 3), b_tail = big_endian_8(b.data() + 3);
    return a_tail == b_tail ? 0 : (a_tail < b_tail ? -1 : 1);
  }
  return compare_text(a, b);
}

}  // namespace detail

template <class Handlers>
void dispatch_line(std::string_view line, float lines_read, Handlers& handlers, PassContext& ctx) {
  const LineClass c = classify(line);
  switch (c.kind) {
    case LineKind::local:
    case LineKind::link_reset:
      break;
    case LineKind::connected:
      handlers.on_connected(line, lines_read);
      break;
    case LineKind::disconnected:
      handlers.on_disconnected(line, lines_read);
      break;
    case LineKind::link_failure:
      handlers.on_link_failure(line, lines_read);
      break;
    case LineKind::begin:
      handlers.on_begin(line, lines_read);
      break;
    case LineKind::end:
      handlers.on_end(line, lines_read);
      break;
    case LineKind::connect_request:
      handlers.on_connect_request(line, lines_read);
      break;
    case LineKind::task_line:
      handlers.on_task_line(line, lines_read, c.colon);
      break;
    case LineKind::corrupted:
      ctx.errors.set_colour(colour_corrupted);
      ctx.errors.write_error_entry("DATA CORRUPTED IN LINE", lines_read, line);
      ctx.stats.open_channels = 0;
      break;
  }
}

template <class Source, class Handlers>
void run_log_pass(Source& source, Handlers& handlers, PassContext& ctx) {
  TrafficStats& stats = ctx.stats;
  if (source.at_end()) error_stop("Input past end of file");
  {
    const std::string_view first = source.next_line();
    stats.first_stamp.assign(detail::stamp_of(first));
    stats.last_stamp = stats.first_stamp;
    stats.report_month = field_number(first, 3, 2);
    stats.table_month = stats.report_month;
    stats.year_text.assign(left(first, 2));
    stats.lines_read = 1;
  }
  detail::KeepLastRow keep_last_row(ctx.screen);
  detail::write_heading(ctx);

  const float following_month = month_after(stats.report_month);
  ProgressCount progress;
  while (!source.at_end()) {
    const std::string_view line = source.next_line();
    stats.lines_read = stats.lines_read + 1.0f;
    // Whole and below 2^24 while it still counts, so exact as an integer.
    const auto count = static_cast<std::uint32_t>(stats.lines_read);
    if (count % 10 == 0) detail::show_progress(ctx, count, progress);

    if (ctx.screen.colour() != colour_timing) ctx.screen.set_colour(colour_timing);
    const std::string_view stamp = detail::stamp_of(line);
    const int order = detail::compare_stamp(stamp, stats.last_stamp);
    if (order < 0) {
      ctx.errors.write_error_entry("TIMING ERROR IN LINE", stats.lines_read, line);
    }
    if (line_month(line) == following_month) break;
    // Most lines share the stamp of the line before.
    if (order != 0) stats.last_stamp.assign(stamp);
    dispatch_line(line, stats.lines_read, handlers, ctx);
  }
}

}  // namespace traffic
