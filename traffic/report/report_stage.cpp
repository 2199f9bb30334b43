#include "traffic/report/report_stage.h"

#include <string_view>

#include "traffic/report/report.h"
#include "traffic/report/user_statistics.h"

namespace traffic {
namespace {

void screen_message(platform::Screen& screen, int colour, int column, std::string_view text) {
  screen.set_colour(colour);
  ScreenOutput out(screen);
  out.line_end();
  out.tab(column);
  out.text(text);
  out.line_end();
}

}  // namespace

void run_report_stage(platform::Screen& screen, TextOutput* printer,
                      const CreateReportFile& create_file, TrafficStats& stats,
                      std::string_view station_call) {
  screen.set_colour(4);
  if (printer != nullptr) {
    screen_message(screen, 4, 24, "RESULTS NOW BEING SENT TO PRINTER");
    write_report(*printer, true, stats, station_call, [&] { sort_users(stats, screen); });
  } else {
    sort_users(stats, screen);
  }

  const std::string name = report_file_name(stats);
  screen_message(screen, 14, 19, "RESULTS NOW BEING WRITTEN TO FILE '" + name + "'");
  const std::unique_ptr<ReportFile> file = create_file(name);
  FileOutput out(*file);
  write_report(out, false, stats, station_call, {});
  file->close();
}

void show_done(platform::Screen& screen) { screen_message(screen, 10, 38, "DONE."); }

}  // namespace traffic
