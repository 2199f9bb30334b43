// The run: settings, reading pass, report, exports, removal, in that order.
#include "traffic/frame/main_flow.h"

#include <memory>
#include <optional>
#include <string>

#include "platform/disk.h"
#include "platform/folder_lock.h"
#include "traffic/frame/report_name_check.h"
#include "traffic/frame/run.h"
#include "traffic/frame/settings_phase.h"
#include "traffic/stats/error_list.h"
#include "traffic/log/read_log.h"
#include "traffic/prune/prune_log.h"
#include "traffic/prune/removal_recovery.h"
#include "traffic/report/disk_report_file.h"
#include "traffic/report/export_stage.h"
#include "traffic/report/report.h"
#include "traffic/report/report_stage.h"
#include "traffic/text/progress_row.h"
#include "traffic/text/screen_message.h"

namespace traffic {

void start_up(Run& run) {
  run.console.screen().clear();
  fill_calendar(run.stats, run.year);
}

bool report_month_is_current(const Run& run) {
  const std::string& yy = run.stats.year_text;
  if (yy.size() != 2 || yy[0] < '0' || yy[0] > '9' || yy[1] < '0' || yy[1] > '9') return false;
  return (yy[0] - '0') * 10 + (yy[1] - '0') == run.year % 100 &&
         run.stats.report_month == static_cast<float>(run.month);
}

RunEnd run_traffic(Run& run) {
  platform::Screen& screen = run.console.screen();
  start_up(run);

  // One run at a time: a second would report and remove what the first is
  // working on. The lock goes with the process, however it ends.
  const platform::FolderLock lock(".");
  if (lock.state() == platform::FolderLock::State::busy) {
    throw NotedStop("Another run of traffic is working in this folder",
                    "; nothing was changed; run again when it has ended");
  }
  // A removal cut short is ended before anything else.
  const Recovery recovery = recover_removal(platform::system_disk(), ".");
  if (recovery.outcome != RecoveryOutcome::none) {
    screen_paragraph(screen, 11, recovery.message);
    run.notes.push_back(recovery.message);
    // That month was reported when its removal began.
    if (recovery.outcome == RecoveryOutcome::finished) {
      show_done(screen);
      return RunEnd::done;
    }
  }

  run.phase = RunPhase::settings;
  run_settings_phase(run);

  run.phase = RunPhase::reading;
  // The one place that decides whether the run prints; null when it does not.
  TextOutput* const printer = run.settings.suppress_printer != 0.0f ? nullptr : &run.open_printer();
  // The export's copy of the error list, on disk, only when asked for.
  std::optional<ErrorSideFile> error_copy;
  if (run.exports.any()) error_copy.emplace(".");
  PassEnd pass_end;
  {
    ErrorList errors(screen, printer != nullptr ? *printer : run.screen_out,
                     error_copy ? &*error_copy : nullptr);
    // A run that would stop later on a file in the way stops before the
    // first printed line.
    const auto first_line_read = [&run](std::string_view first_line) {
      check_report_name(run.stats, run.log_id(), run.exports);
      if (run.settings.remove_month != 0.0f) {
        check_removal_room(first_line, run.settings.log_file_name);
      }
    };
    PassContext pass{
        run.stats,      screen, errors, printer == nullptr, [&run] { run.console.tick(); },
        first_line_read};
    pass_end = read_log(run.log_file(), pass);
  }
  erase_progress(screen);

  run.phase = RunPhase::report;
  run_report_stage(screen, printer, report_files_in("."), run.stats, run.settings.station_call);
  if (error_copy) {
    write_month_exports(".", report_file_name(run.stats), run.exports, run.stats,
                        run.settings.station_call, *error_copy);
  }

  // The run closes all its files before it ends or rewrites the log.
  const std::optional<platform::FileId> log_id = run.log_id();
  run.close_log();
  run.close_printer();

  if (run.settings.remove_month == 0.0f) {
    show_done(screen);
    return RunEnd::done;
  }
  // Without a line of the next month, a month that is still running would
  // lose the lines the BBS writes this very day: it stays.
  if (!pass_end.following_month && report_month_is_current(run)) {
    screen_paragraph(screen, 11,
                     "The month is still running: it stays in " + run.settings.log_file_name +
                         " until it is over.");
    show_done(screen);
    return RunEnd::month_running;
  }
  run.phase = RunPhase::removal;
  PruneContext removal;
  removal.progress = [&run, calls = 0]() mutable {
    // The count changes every tenth line; asking the view every thousandth
    // line, as the reading pass does, keeps its clock out of the copy.
    if (++calls % 100 == 0) run.console.tick();
  };
  removal.month_lines = pass_end.month_lines;
  removal.log_id = log_id;
  PruneOutcome outcome = prune_log(screen, run.settings.log_file_name, removal);
  for (std::string& warning : outcome.warnings) run.notes.push_back(std::move(warning));
  return RunEnd::done;
}

}  // namespace traffic
