#pragma once
// The reading pass over the log: report period from the first line, the
// error-list heading, then line by line to the end of the log or the first
// line of the following month. Nothing of a line is kept after it has been
// handled except its time stamp.
//
// A template over the line source and the handlers, so the pass costs no
// indirect call per line and tests can watch the dispatch directly.
// Source:   bool at_end(); PassLine next();  (text valid until the next
//           call; ClassifiedLines makes one of any line source)
// Handlers: on_connected, on_disconnected, on_link_failure, on_begin, on_end,
//           on_connect_request (line, lines_read), and
//           on_task_line (line, lines_read, colon position).

#include <cstdint>
#include <string_view>

#include "traffic/log/log_line.h"
#include "traffic/log/pass_line.h"
#include "traffic/log/pass_screen.h"
#include "traffic/log/stamp.h"
#include "traffic/stats/traffic_stats.h"
#include "traffic/text/error_stop.h"
#include "traffic/text/progress_count.h"
#include "traffic/text/text_ops.h"

namespace traffic {

template <class Handlers>
void dispatch_line(const PassLine& pass_line, float lines_read, Handlers& handlers,
                   PassContext& ctx) {
  const std::string_view line = pass_line.text;
  const LineClass c = pass_line.cls;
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

// Where the pass stopped: the lines it took into the report, the first one
// too, and whether a line of the following month stopped it rather than
// the end of the log.
struct PassEnd {
  std::uint64_t month_lines = 0;
  bool following_month = false;
};

template <class Source, class Handlers>
PassEnd run_log_pass(Source& source, Handlers& handlers, PassContext& ctx) {
  TrafficStats& stats = ctx.stats;
  if (source.at_end()) error_stop("Input past end of file");
  {
    const std::string_view first = source.next().text;
    stats.first_stamp.assign(stamp_of(first));
    stats.last_stamp = stats.first_stamp;
    stats.report_month = field_number(first, 3, 2);
    stats.table_month = stats.report_month;
    set_log_year(stats, left(first, 2));
    stats.lines_read = 1;
    if (ctx.first_line_read) ctx.first_line_read(first);
  }
  KeepLastRow keep_last_row(ctx.screen);
  write_error_heading(ctx);

  const float following_month = month_after(stats.report_month);
  PassProgress progress(ctx);
  // Exact at any length, where lines_read stops counting at 2^24.
  std::uint64_t lines = 1;
  while (!source.at_end()) {
    const PassLine pass_line = source.next();
    const std::string_view line = pass_line.text;
    stats.lines_read = stats.lines_read + 1.0f;
    // Whole and below 2^24 while it still counts, so exact as an integer.
    const auto count = static_cast<std::uint32_t>(stats.lines_read);
    if (count % 10 == 0) progress.reached(count, stats.lines_read);

    if (ctx.screen.colour() != colour_timing) ctx.screen.set_colour(colour_timing);
    if (pass_line.order < 0) {
      ctx.errors.write_error_entry("TIMING ERROR IN LINE", stats.lines_read, line);
    }
    if (starts_month(line, following_month)) return {lines, true};
    ++lines;
    // Most lines share the stamp of the line before.
    if (pass_line.order != 0) stats.last_stamp.assign(stamp_of(line));
    dispatch_line(pass_line, stats.lines_read, handlers, ctx);
  }
  return {lines, false};
}

}  // namespace traffic
