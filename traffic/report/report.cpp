/*
 * Lays the report text out through a TextOutput. report_file_name builds the file name from the
 * first stamp. write_report_sections writes the heading, connects table and summary, then the
 * forwards table and message totals, then the station, port and level sections, ending each group
 * with a page break. write_user_pages writes the user statistics.
 */
#include "traffic/report/report.h"

#include "traffic/report/heading.h"
#include "traffic/report/hour_day_table.h"
#include "traffic/text/plain_name.h"
#include "traffic/report/stations.h"
#include "traffic/report/summary.h"
#include "traffic/report/user_statistics.h"
#include "traffic/text/error_stop.h"
#include "traffic/text/text_ops.h"

namespace traffic {

std::string report_file_name(const TrafficStats& stats) {
  const std::string_view extension = mid(stats.first_stamp, 2, 3);
  if (!plain_name_chars(extension)) error_stop("Bad file name");
  return "TRAFFIC." + std::string(extension);
}

void write_report_sections(TextOutput& out, bool printer_copy, const TrafficStats& stats,
                           std::string_view station_call) {
  write_heading(out, printer_copy, stats, station_call);
  // The connect total returned by the connects table is what write_summary works from, so the
  // table must be written first.
  const float connects = write_hour_day_table(out, stats, HourDayTable::connects);
  write_summary(out, stats, connects);
  write_page_break(out);

  write_hour_day_table(out, stats, HourDayTable::forwards);
  write_message_totals(out, stats);
  write_page_break(out);

  write_forwards_by_station(out, stats);
  write_port_channel_usage(out, stats);
  write_simultaneous_channels(out, stats);
  write_page_break(out);
}

void write_user_pages(TextOutput& out, const TrafficStats& stats) {
  write_user_statistics(out, stats);
  write_page_break(out);
}

}  // namespace traffic
