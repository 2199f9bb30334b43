/*
 * END records the stop time. BEGIN sets table_month from columns 3-4 and, when a stop is recorded,
 * adds the minutes since it as one off-line period and clears it. Both handlers zero
 * open_channels.
 */
#include "traffic/stats/handlers.h"
#include "traffic/stats/line_fields.h"
#include "traffic/text/text_ops.h"

namespace traffic {

void on_end(TrafficStats& stats, std::string_view line) {
  const LineTime stop = line_time(line);
  stats.last_stop_day = stop.day;
  stats.last_stop_hour = stop.hour;
  stats.last_stop_minute = stop.minute;
  stats.open_channels = 0.0f;
}

void on_begin(TrafficStats& stats, std::string_view line) {
  stats.table_month = column_number(line, 3, 2);
  // An all-zero stop time means none is recorded.
  if (stats.last_stop_day == 0.0f && stats.last_stop_hour == 0.0f &&
      stats.last_stop_minute == 0.0f) {
    return;
  }
  const float stopped =
      minutes_of_month(stats.last_stop_day, stats.last_stop_hour, stats.last_stop_minute);
  // A BEGIN earlier than the stop adds negative minutes.
  stats.offline_minutes = stats.offline_minutes + (line_minutes(line) - stopped);
  stats.offline_count = stats.offline_count + 1.0f;
  stats.last_stop_day = 0.0f;
  stats.last_stop_hour = 0.0f;
  stats.last_stop_minute = 0.0f;
  stats.open_channels = 0.0f;
}

}  // namespace traffic
