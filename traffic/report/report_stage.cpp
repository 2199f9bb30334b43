/*
 * Runs the report stage. When a printer is given, it writes the printer copy's sections first. It
 * then sorts the user table, so the printer's station lines keep first-appearance order while its
 * user pages, and all of the file copy, use the sorted order.
 */
#include "traffic/report/report_stage.h"

#include "traffic/report/report.h"
#include "traffic/stats/user_table.h"
#include "traffic/text/screen_message.h"

namespace traffic {

void run_report_stage(platform::Screen& screen, TextOutput* printer,
                      const CreateReportFile& create_file, TrafficStats& stats,
                      std::string_view station_call) {
  screen.set_colour(4);
  if (printer != nullptr) {
    screen_message(screen, 4, 24, "RESULTS NOW BEING SENT TO PRINTER");
    write_report_sections(*printer, true, stats, station_call);
  }
  // Once per run, before the first copy's user pages.
  screen_message(screen, 12, 32, "SORTING USER DATA");
  sort_users(stats);
  if (printer != nullptr) write_user_pages(*printer, stats);

  const std::string name = report_file_name(stats);
  screen_message(screen, 14, 19, "RESULTS NOW BEING WRITTEN TO FILE '" + name + "'");
  const std::unique_ptr<ReportFile> file = create_file(name);
  FileOutput out(*file);
  write_report_sections(out, false, stats, station_call);
  write_user_pages(out, stats);
  // The explicit close lets a failed flush surface as platform::Failure. If a write throws, the
  // file is destroyed unclosed.
  file->close();
}

}  // namespace traffic
