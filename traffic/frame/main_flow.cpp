// The run: settings, reading pass, report, exports, removal, in that order.
#include "traffic/frame/main_flow.h"

#include <memory>
#include <optional>
#include <string>

#include "traffic/frame/report_name_check.h"
#include "traffic/frame/run.h"
#include "traffic/frame/settings_phase.h"
#include "traffic/stats/error_list.h"
#include "traffic/log/read_log.h"
#include "traffic/prune/prune_log.h"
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

void run_traffic(Run& run) {
  platform::Screen& screen = run.console.screen();
  start_up(run);

  run.phase = RunPhase::settings;
  run_settings_phase(run);

  run.phase = RunPhase::reading;
  // The one place that decides whether the run prints; null when it does not.
  TextOutput* const printer = run.settings.suppress_printer != 0.0f ? nullptr : &run.open_printer();
  // The export's copy of the error list, on disk, only when asked for.
  std::optional<ErrorSideFile> error_copy;
  if (run.exports.any()) error_copy.emplace(".");
  {
    ErrorList errors(screen, printer != nullptr ? *printer : run.screen_out,
                     error_copy ? &*error_copy : nullptr);
    // A run that would stop later on a file in the way stops before the
    // first printed line.
    const auto first_line_read = [&run](std::string_view first_line) {
      check_report_name(run.stats, run.log_id(), run.exports);
      if (run.settings.remove_month != 0.0f) check_removal_room(first_line);
    };
    PassContext pass{
        run.stats,      screen, errors, printer == nullptr, [&run] { run.console.tick(); },
        first_line_read};
    read_log(run.log_file(), pass);
  }
  erase_progress(screen);

  run.phase = RunPhase::report;
  run_report_stage(screen, printer, report_files_in("."), run.stats, run.settings.station_call);
  if (error_copy) {
    write_month_exports(".", report_file_name(run.stats), run.exports, run.stats,
                        run.settings.station_call, *error_copy);
  }

  // The run closes all its files before it ends or rewrites the log.
  run.close_log();
  run.close_printer();

  if (run.settings.remove_month != 0.0f) {
    run.phase = RunPhase::removal;
    // The count changes every tenth line; asking the view every thousandth
    // line, as the reading pass does, keeps its clock out of the copy.
    prune_log(screen, run.settings.log_file_name, PruneContext{".", [&run, calls = 0]() mutable {
                                                                 if (++calls % 100 == 0)
                                                                   run.console.tick();
                                                               }});
  } else {
    show_done(screen);
  }
}

}  // namespace traffic
