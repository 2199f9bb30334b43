#pragma once
// The report stage of a run: printer copy, sort, report file. It returns to
// the caller, which then prunes the log or closes up with show_done.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/byte_sink.h"
#include "platform/screen.h"
#include "traffic/stats/traffic_stats.h"
#include "traffic/text/text_output.h"

namespace traffic {

// The report file as the stage needs it: bytes in, then an explicit close
// that throws platform::Failure ("Disk full", ...) when the data did not all
// reach the disk. Destroying an unclosed file must not throw.
class ReportFile : public platform::ByteSink {
 public:
  virtual void close() = 0;
};

// Creates (or replaces) the report file under `name` in the current folder.
using CreateReportFile = std::function<std::unique_ptr<ReportFile>(const std::string& name)>;

// Writes the printer copy into `printer` when the run prints (null when
// printing is suppressed; the user table is sorted inside the copy),
// otherwise sorts first; then creates, writes and closes the report file. Screen messages
// and colours go to `screen`. Failures propagate as platform::Failure; the
// file is created only after its name has passed the plain-name check, and
// is closed before the stage returns.
void run_report_stage(platform::Screen& screen, TextOutput* printer,
                      const CreateReportFile& create_file, TrafficStats& stats,
                      std::string_view station_call);

}  // namespace traffic
