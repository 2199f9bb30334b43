/*
 * Handles DISCONNECTED and LINK FAILURE lines through one routine, which a CloseKind sets up with
 * the line's columns, messages and colour. The routine checks the callsign, finds or appends the
 * user and counts the logoff or link failure. Only when the user has an open connection does it
 * credit that connection's length to the user, to the close's port and channel cell and to the
 * time spent at the current number of open channels.
 */
#include <string_view>

#include "traffic/stats/cells.h"
#include "traffic/stats/handlers.h"
#include "traffic/stats/line_fields.h"
#include "traffic/text/text_ops.h"

namespace traffic {
namespace {

// The two line kinds carry the callsign and port at different columns, so each kind names its own.
struct CloseKind {
  int callsign_column;
  int port_column;
  std::string_view invalid_callsign;
  std::string_view without_connection;
  int callsign_colour;
  bool is_disconnect;
};

constexpr CloseKind disconnect{
    34, 32, "DIS: CALLSIGN INVALID", "DISC W/O CONN IN LINE", colour_disconnect_callsign, true};
constexpr CloseKind link_failure{
    36, 34, "LNK FAIL: CALLSIGN INVALID", "LNKFL W/O CONN IN LINE", colour_close, false};

// Floored at zero, so a close with no channel open cannot make the level negative.
void lower_open_channels(TrafficStats& stats) {
  stats.open_channels = stats.open_channels - 1.0f;
  if (stats.open_channels < 0.0f) stats.open_channels = 0.0f;
}

void set_last_stop(TrafficStats& stats, const LineTime& t) {
  stats.last_stop_day = t.day;
  stats.last_stop_hour = t.hour;
  stats.last_stop_minute = t.minute;
}

void close_connection(TrafficStats& stats, int row, std::string_view line, const CloseKind& kind) {
  UserRecord& user = stats.user(row);
  // All three fields at zero means no connection is open; a repeated close then only counts, as
  // the caller already did.
  if (user.connect_day == 0.0f && user.connect_hour == 0.0f && user.connect_minute == 0.0f) return;
  const LineTime end = line_time(line);
  if (kind.is_disconnect) set_last_stop(stats, end);
  const float t1 = minutes_of_month(end.day, end.hour, end.minute);
  const float t0 = minutes_of_month(user.connect_day, user.connect_hour, user.connect_minute);
  const float length = t1 - t0;
  user.connect_minutes = user.connect_minutes + length;
  set_task_id(stats, row, 0.0f);
  // The close's own port and channel, whatever the connect said.
  const float channel = column_number(line, 15, 1);
  const float port = column_number(line, kind.port_column, 1);
  add_to_cell(stats.channels.channel_minutes, length, port, channel);
  // The time since the last level change is booked at the level before this close lowers it, and
  // the change is then counted at the new level. With two channels open since 10:03, a close at
  // 10:08 books 5 minutes at level 2 and one connect at level 1.
  add_to_cell(stats.level_minutes, t1 - stats.level_since, stats.open_channels);
  lower_open_channels(stats);
  stats.level_since = t1;
  add_to_cell(stats.level_connects, 1.0f, stats.open_channels);
  user.connect_day = 0.0f;
  user.connect_hour = 0.0f;
  user.connect_minute = 0.0f;
}

void on_close(TrafficStats& stats, ErrorList& errors, std::string_view line, float line_number,
              const CloseKind& kind) {
  const Callsign callsign = cut_callsign(line, kind.callsign_column);
  // Only a callsign without a via part is held to the length limit and sets the kind's colour.
  if (!callsign.before_via) {
    errors.set_colour(kind.callsign_colour);
    if (callsign.text.size() > longest_callsign) {
      errors.write_error_entry(kind.invalid_callsign, line_number, line);
      // The rejected line lowers open_channels but books no level time.
      lower_open_channels(stats);
      return;
    }
  }
  if (kind.is_disconnect) errors.set_colour(colour_close);

  bool appended = false;
  const int row = find_or_add_user(stats, callsign.text, appended);
  // Row 0 means the table is full; the line then changes nothing, not even the last-stop time.
  if (row == 0) {
    errors.write_error_entry("USER TABLE FULL IN LINE", line_number, line);
    return;
  }
  if (appended) errors.write_error_entry(kind.without_connection, line_number, line);

  UserRecord& user = stats.user(row);
  if (kind.is_disconnect) {
    user.logoffs = user.logoffs + 1.0f;
  } else {
    user.link_failures = user.link_failures + 1.0f;
    set_last_stop(stats, line_time(line));
  }
  close_connection(stats, row, line, kind);
}

}  // namespace

void on_disconnected(TrafficStats& stats, ErrorList& errors, std::string_view line,
                     float line_number) {
  on_close(stats, errors, line, line_number, disconnect);
}

void on_link_failure(TrafficStats& stats, ErrorList& errors, std::string_view line,
                     float line_number) {
  on_close(stats, errors, line, line_number, link_failure);
}

}  // namespace traffic
