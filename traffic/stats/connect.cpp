// A connect line: the user's row, the tables' cells and the channel level.
#include <string>

#include "traffic/stats/cells.h"
#include "traffic/stats/handlers.h"
#include "traffic/stats/line_fields.h"
#include "traffic/text/number_format.h"
#include "traffic/text/text_ops.h"

namespace traffic {

void on_connected(TrafficStats& stats, ErrorList& errors, std::string_view line,
                  float line_number) {
  // The length limit applies only when before_via is false, so a callsign followed by via is kept
  // at any length. The callsign colour is set even when the callsign passes.
  const Callsign callsign = cut_callsign(line, 31);
  if (!callsign.before_via) {
    errors.set_colour(colour_connect_callsign);
    if (callsign.text.size() > longest_callsign) {
      errors.write_error_entry("CONN: INVALID CALLSIGN", line_number, line);
      return;
    }
  }

  bool appended = false;
  // Row 0 means the table is full. A callsign already present still finds its row.
  const int row = find_or_add_user(stats, callsign.text, appended);
  if (row == 0) {
    errors.write_error_entry("USER TABLE FULL IN LINE", line_number, line);
    return;
  }

  UserRecord& user = stats.user(row);
  const float task = column_number(line, 12, 1);
  const float port = column_number(line, 29, 1);
  // A port or channel with no cell skips only that one write, and the connect goes on.
  add_to_cell(user.port_connects, 1.0f, port);
  const LineTime start = line_time(line);
  user.connect_day = start.day;
  user.connect_hour = start.hour;
  user.connect_minute = start.minute;
  // Replaces the task the row held, so the old task no longer finds this row.
  set_task_id(stats, row, task);
  add_to_cell(stats.connects_by_day_hour, 1.0f, user.connect_day, user.connect_hour);
  const float channel = column_number(line, 15, 1);
  add_to_cell(stats.channels.channel_connects, 1.0f, port, channel);

  // Over 12 the message is written, but the counts above it stand and the level fields stay as
  // they were.
  stats.open_channels = stats.open_channels + 1.0f;
  errors.set_colour(colour_over_12);
  if (stats.open_channels > 12.0f) {
    TextOutput& out = errors.out();
    out.text("SIMULTANEOUS CHANNEL CONNECT OVER 12: (");
    out.number(stats.open_channels);
    out.text(")");
    out.line_end();
    if (errors.recording()) {
      errors.note(
          line_number,
          "SIMULTANEOUS CHANNEL CONNECT OVER 12: (" + format_number(stats.open_channels) + ")",
          line);
    }
    return;
  }
  // Time at the previous level is credited by closes only.
  stats.level_since = minutes_of_month(user.connect_day, user.connect_hour, user.connect_minute);
  // The cell is the new level, for example [1] after the first open connect.
  add_to_cell(stats.level_connects, 1.0f, stats.open_channels);
}

}  // namespace traffic
