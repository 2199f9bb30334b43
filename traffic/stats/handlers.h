#pragma once
// One handler per kind of log line, called once per line by the reading
// pass. Handlers write only into the store and the log-error list; nothing
// in a line stops the pass. `line_number` is the pass's lines_read.

#include <string_view>

#include "traffic/stats/error_list.h"
#include "traffic/stats/traffic_stats.h"
#include "traffic/stats/user_table.h"

namespace traffic {

// Screen colours of the handlers' messages.
inline constexpr int colour_connect_callsign = 2;
inline constexpr int colour_over_12 = 3;
inline constexpr int colour_disconnect_callsign = 5;
inline constexpr int colour_close = 6;
inline constexpr int colour_task_search = 9;

// A station connected: callsign from column 31, counts per port, day, hour
// and channel, the user's open connection, the simultaneous level.
void on_connected(TrafficStats& stats, ErrorList& errors, std::string_view line, float line_number);
// The user's connection ended (callsign from column 34, port in 32) or its
// link failed (callsign from 36, port in 34): count it and close the open
// connection, crediting its minutes.
void on_disconnected(TrafficStats& stats, ErrorList& errors, std::string_view line,
                     float line_number);
void on_link_failure(TrafficStats& stats, ErrorList& errors, std::string_view line,
                     float line_number);

// The system started again / stopped: off-line periods.
void on_begin(TrafficStats& stats, std::string_view line);
void on_end(TrafficStats& stats, std::string_view line);

// An outgoing connect request: counted nowhere.
void on_connect_request(TrafficStats& stats, std::string_view line);

// A user's command: `colon_position` is the first ":" of the line (from 1).
void on_task_line(TrafficStats& stats, ErrorList& errors, std::string_view line, float line_number,
                  int colon_position);
// A forward command, by its line's day and hour.
void count_forward(TrafficStats& stats, std::string_view line);

}  // namespace traffic
