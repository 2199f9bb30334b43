/*
 * Chooses how the log's lines reach the statistics. A regular file gets a LinePipeline that reads
 * and classifies on a second thread, while anything else gets a LineReader wrapped in
 * ClassifiedLines on this thread. Both paths meet in run_log_pass with StatsHandlers, which
 * forwards each kind of line to the matching traffic:: handler and passes the error list only to
 * handlers that report errors.
 */
#include "traffic/log/read_log.h"

#include <optional>
#include <system_error>

#include "traffic/log/line_pipeline.h"
#include "traffic/stats/handlers.h"

namespace traffic {
namespace {

struct StatsHandlers {
  TrafficStats& stats;
  ErrorList& errors;

  void on_connected(std::string_view line, float n) {
    traffic::on_connected(stats, errors, line, n);
  }
  void on_disconnected(std::string_view line, float n) {
    traffic::on_disconnected(stats, errors, line, n);
  }
  void on_link_failure(std::string_view line, float n) {
    traffic::on_link_failure(stats, errors, line, n);
  }
  void on_begin(std::string_view line, float) { traffic::on_begin(stats, line); }
  void on_end(std::string_view line, float) { traffic::on_end(stats, line); }
  void on_connect_request(std::string_view line, float) {
    traffic::on_connect_request(stats, line);
  }
  void on_task_line(std::string_view line, float n, int colon) {
    traffic::on_task_line(stats, errors, line, n, colon);
  }
};

}  // namespace

PassEnd read_log(LineReader& log, PassContext& pass) {
  StatsHandlers handlers{pass.stats, pass.errors};
  // ClassifiedLines works out each line's kind and stamp order as the line is read, so the lines
  // must come to it in file order.
  ClassifiedLines lines(log);
  return run_log_pass(lines, handlers, pass);
}

PassEnd read_log(LinePipeline& lines, PassContext& pass) {
  StatsHandlers handlers{pass.stats, pass.errors};
  return run_log_pass(lines, handlers, pass);
}

PassEnd read_log(platform::FileReader& log, PassContext& pass) {
  if (log.regular()) {
    // If constructing the pipeline throws std::system_error, the optional stays empty and the run
    // falls through to the sequential reader below on the same file.
    std::optional<LinePipeline> lines;
    try {
      lines.emplace(log);
    } catch (const std::system_error&) {
      // No second thread to be had: the run reads in turn.
    }
    if (lines) return read_log(*lines, pass);
  }
  LineReader reader(log);
  return read_log(reader, pass);
}

}  // namespace traffic
