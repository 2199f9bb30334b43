/*
 * Reads the numbers, time and callsign of a log line by its 1-based columns.
 */
#include "traffic/stats/line_fields.h"

#include "traffic/stats/traffic_stats.h"
#include "traffic/text/text_ops.h"

namespace traffic {

float column_number_general(std::string_view line, int pos, int len) {
  const std::string_view field = mid(line, pos, len);
  if (field.empty()) return 0.0f;
  int value = 0;
  for (const char c : field) {
    // Any non-digit hands the whole field to field_number, as does a sixth digit once five are
    // read, so the int never overflows.
    if (c < '0' || c > '9' || value > 9999) return field_number(line, pos, len);
    value = value * 10 + (c - '0');
  }
  return static_cast<float>(value);
}

LineTime line_time(std::string_view line) {
  return {column_number(line, 5, 2), column_number(line, 8, 2), column_number(line, 10, 2)};
}

float line_minutes(std::string_view line) {
  const LineTime t = line_time(line);
  return minutes_of_month(t.day, t.hour, t.minute);
}

Callsign cut_callsign(std::string_view line, int column) {
  if (const int via = instr(line, "via"); via > 0) {
    // via is 1-based and the character before it is dropped: callsign at 31 in "KA9VG via" puts
    // via at 37, giving length 5.
    const int length = via - column - 1;
    if (length <= 0) return {{}, true};
    return {mid(line, column, length), true};
  }
  // A blank right at `column` gives an empty callsign.
  if (const int blank = instr(column, line, " "); blank > 0) {
    return {mid(line, column, blank - column), false};
  }
  return {mid(line, column), false};
}

}  // namespace traffic
