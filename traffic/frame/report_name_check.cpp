// Refusing a report file name that is the settings file or the log.
#include "traffic/frame/report_name_check.h"

#include <string>

#include "traffic/frame/settings_phase.h"
#include "traffic/report/report.h"
#include "traffic/text/error_stop.h"
#include "traffic/text/plain_name.h"
#include "traffic/text/text_ops.h"

namespace traffic {

void check_report_name(const TrafficStats& stats, std::optional<platform::FileId> log) {
  if (!plain_name_chars(mid(stats.first_stamp, 2, 3))) return;
  const std::string name = report_file_name(stats);
  // Identity, not spelling: links and case-blind file systems give one
  // file many names.
  const auto report = platform::file_id(name);
  if (!report) return;
  const char* what = nullptr;
  const char* way_out = nullptr;
  if (report == platform::file_id(std::string(settings_file_name))) {
    what = "the settings file";
    way_out = "correct the log's first line";
  } else if (report == log) {
    what = "the log being read";
    way_out = "give the log another name";
  }
  if (what != nullptr) {
    throw NotedStop("Bad file name", ": report " + name + " is " + what + "; nothing written; " +
                                         way_out + " and run again");
  }
}

}  // namespace traffic
