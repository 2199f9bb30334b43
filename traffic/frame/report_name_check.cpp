// Refusing a report or export file name that is the settings file or the log.
#include "traffic/frame/report_name_check.h"

#include <string>
#include <vector>

#include "traffic/frame/settings_phase.h"
#include "traffic/report/report.h"
#include "traffic/text/error_stop.h"
#include "traffic/text/plain_name.h"
#include "traffic/text/text_ops.h"

namespace traffic {

void check_report_name(const TrafficStats& stats, std::optional<platform::FileId> log,
                       ExportChoice exports) {
  if (!plain_name_chars(mid(stats.first_stamp, 2, 3))) return;
  const std::string report = report_file_name(stats);
  struct Output {
    std::string role, name;
  };
  std::vector<Output> outputs{{"report", report}};
  if (exports.json) outputs.push_back({"data file", report + ".json"});
  if (exports.html) outputs.push_back({"web page", report + ".html"});
  const auto settings = platform::file_id(std::string(settings_file_name));
  for (const Output& out : outputs) {
    // Identity, not spelling: links and case-blind file systems give one
    // file many names.
    const auto id = platform::file_id(out.name);
    if (!id) continue;
    const char* what = nullptr;
    std::string way_out;
    if (id == settings) {
      what = "the settings file";
      // An export's name never spells TRAFFIC.DAT: only a link makes it so.
      way_out =
          out.role == "report" ? "correct the log's first line" : "move " + out.name + " away";
    } else if (id == log) {
      what = "the log being read";
      way_out = "give the log another name";
    }
    if (what != nullptr) {
      throw NotedStop("Bad file name", ": " + out.role + " " + out.name + " is " + what +
                                           "; nothing written; " + way_out + " and run again");
    }
  }
}

}  // namespace traffic
