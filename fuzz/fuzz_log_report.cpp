// The whole reading pass and both report copies on arbitrary log bytes,
// everything in memory: screen model, printer stream and report file.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/byte_sink.h"
#include "platform/failure.h"
#include "platform/screen.h"
#include "traffic/frame/settings.h"
#include "traffic/stats/error_list.h"
#include "traffic/log/read_log.h"
#include "traffic/report/report.h"
#include "traffic/stats/user_table.h"
#include "traffic/stats/traffic_stats.h"
#include "traffic/text/line_reader.h"
#include "traffic/text/text_output.h"

namespace {

// The printer ends its lines at 130 columns by itself; a longer line means
// a width rule broke somewhere. Columns count as the printer counts them:
// control characters take none, a backspace goes back one, CR starts over.
void check_printer_lines(std::string_view bytes) {
  int column = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c == '\r')
      column = 0;
    else if (c == '\b')
      column = column > 0 ? column - 1 : 0;
    else if (c >= 32)
      ++column;
    if (column > 130) {
      std::fprintf(stderr, "printer line past column 130 at byte %zu\n", i);
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The first byte picks the settings and the year; the rest is the log.
  const std::uint8_t mode = data[0];
  const std::string log(reinterpret_cast<const char*>(data + 1), size - 1);

  traffic::Settings settings;
  settings.station_call = "N0CALL";
  settings.suppress_printer = (mode & 1) ? 1.0f : 0.0f;
  const bool suppress = settings.suppress_printer != 0.0f;

  platform::Screen screen;
  traffic::TrafficStats stats;
  traffic::fill_calendar(stats, 1980 + (mode >> 1));

  platform::StringSink printer_bytes;
  traffic::PrinterOutput printer(printer_bytes);
  traffic::ScreenOutput screen_out(screen);
  try {
    // Small buffers make lines straddle reads more often.
    traffic::LineReader lines(log, (mode & 2) ? 7 : traffic::LineReader::default_buffer_size);
    {
      traffic::ErrorList errors(screen, suppress ? static_cast<traffic::TextOutput&>(screen_out)
                                                 : static_cast<traffic::TextOutput&>(printer));
      traffic::PassContext pass{stats, screen, errors, suppress, {}, {}};
      traffic::read_log(lines, pass);
    }
    if (!suppress) traffic::write_report_sections(printer, true, stats, settings.station_call);
    traffic::sort_users(stats);
    if (!suppress) traffic::write_user_pages(printer, stats);
    // The name comes from the log: it must stay a plain name in this folder.
    const std::string name = traffic::report_file_name(stats);
    if (name.rfind("TRAFFIC.", 0) != 0 || name.size() > 11 ||
        name.find_first_of(std::string_view("/\\:\0", 4)) != std::string::npos) {
      std::abort();
    }
    platform::StringSink file_bytes;
    traffic::FileOutput file(file_bytes);
    traffic::write_report_sections(file, false, stats, settings.station_call);
    traffic::write_user_pages(file, stats);
  } catch (const platform::Failure&) {
    // The general error stop: an orderly end of the run.
  }
  check_printer_lines(printer_bytes.data());
  return 0;
}
