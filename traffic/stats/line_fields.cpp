#include "traffic/stats/line_fields.h"

#include "traffic/stats/traffic_stats.h"
#include "traffic/text/text_ops.h"

namespace traffic {

LineTime line_time(std::string_view line) {
  return {field_number(line, 5, 2), field_number(line, 8, 2), field_number(line, 10, 2)};
}

float line_minutes(std::string_view line) {
  const LineTime t = line_time(line);
  return minutes_of_month(t.day, t.hour, t.minute);
}

Callsign cut_callsign(std::string_view line, int column) {
  if (const int via = instr(line, "via"); via > 0) {
    const int length = via - column - 1;
    if (length <= 0) return {{}, true};
    return {mid(line, column, length), true};
  }
  if (const int blank = instr(column, line, " "); blank > 0) {
    return {mid(line, column, blank - column), false};
  }
  return {mid(line, column), false};
}

}  // namespace traffic
