/*
 * Counts each forward command in the day-by-hour table at columns 5-6 and 8-9; connect requests
 * are accepted and counted nowhere.
 */
#include "traffic/stats/cells.h"
#include "traffic/stats/handlers.h"
#include "traffic/stats/line_fields.h"
#include "traffic/text/text_ops.h"

namespace traffic {

void count_forward(TrafficStats& stats, std::string_view line) {
  add_to_cell(stats.forwards_by_day_hour, 1.0f, column_number(line, 5, 2),
              column_number(line, 8, 2));
}

void on_connect_request(TrafficStats&, std::string_view) {}

}  // namespace traffic
