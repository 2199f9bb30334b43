// The report's heading: station, month and year, and the period of the log.
#include "traffic/report/heading.h"

#include <string>

#include "traffic/report/store_bounds.h"
#include "traffic/stats/log_year.h"
#include "traffic/text/centre.h"

namespace traffic {

// The form feed is followed by a line end, so the break stands as a line of its own.
void write_page_break(TextOutput& out) {
  out.form_feed();
  out.line_end();
}

void write_heading(TextOutput& out, bool printer_copy, const TrafficStats& stats,
                   std::string_view station_call) {
  // The printer copy puts its page break and an empty line before the empty line that both copies
  // share.
  if (printer_copy) {
    write_page_break(out);
    out.line_end();
  }
  out.line_end();
  write_centred(out, "Log File Analysis for " + std::string(station_call));
  out.line_end();
  // The month name comes from month_name_of_stamp, and the tests show an empty name when the month
  // is out of range.
  std::string month_line = "For the Month of ";
  month_line += month_name_of_stamp(stats);
  month_line += ' ';
  month_line += heading_year(stats.year_text, stats.computer_year);
  write_centred(out, month_line);
  out.line_end();
  write_centred(out, "From " + stats.first_stamp + " to " + stats.last_stamp);
  out.line_end();
}

}  // namespace traffic
