// Each export file is whole on disk or the run stops on it.
#include "traffic/report/export_stage.h"

#include "platform/file_writer.h"
#include "traffic/report/html_page.h"
#include "traffic/report/json_export.h"

namespace traffic {

// Each file is opened in replace mode, written whole and closed in turn, JSON before HTML; close
// is called here so a failure to write out the buffer throws before the next file is begun, and a
// JSON failure leaves no HTML written.
void write_month_exports(const std::filesystem::path& folder, const std::string& report_name,
                         ExportChoice choice, const TrafficStats& stats,
                         std::string_view station_call, ErrorSideFile& errors) {
  if (choice.json) {
    platform::FileWriter file(folder / (report_name + ".json"),
                              platform::FileWriter::Mode::replace);
    write_month_json(file, stats, station_call, errors);
    file.close();
  }
  if (choice.html) {
    platform::FileWriter file(folder / (report_name + ".html"),
                              platform::FileWriter::Mode::replace);
    write_month_page(file, stats, station_call, errors);
    file.close();
  }
}

}  // namespace traffic
