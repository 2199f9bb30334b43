/*
 * Prints one of the two day-by-hour grids as fixed-width text, taking either the connect or the
 * forward cells from the stats. It writes a title, a row of hour numbers, one row for each day up
 * to day_rows(stats) with a row total, then the hour totals and the grand total, which it also
 * returns. The forwards form opens with an empty line, and the connects form ends with an extra
 * one.
 */
#include "traffic/report/hour_day_table.h"

#include <array>

#include "traffic/report/heading.h"
#include "traffic/report/store_bounds.h"

namespace traffic {

float write_hour_day_table(TextOutput& out, const TrafficStats& stats, HourDayTable which) {
  const bool connects = which == HourDayTable::connects;
  const DayHourTable& cells = connects ? stats.connects_by_day_hour : stats.forwards_by_day_hour;

  // The forwards table opens a page; the connects table follows the heading.
  if (!connects) out.line_end();
  write_centred(
      out, connects ? "Connects for Time of Day and Date" : "Forwards for Time of Day and Date");
  out.line_end();

  out.text("Da");
  out.tab(3);
  for (int hour = 0; hour < table_hours; ++hour) out.field("###", static_cast<float>(hour));
  out.text(" Totl");
  out.line_end();

  // The hour totals build up across the day loop. Row 0 of the cells is never read, since days
  // start at 1.
  std::array<float, table_hours> hour_totals{};
  float grand_total = 0;
  const int days = day_rows(stats);
  for (int day = 1; day <= days; ++day) {
    out.field("##", static_cast<float>(day));
    float row_total = 0;
    const auto& row = cells[static_cast<std::size_t>(day)];
    for (std::size_t hour = 0; hour < row.size(); ++hour) {
      const float value = row[hour];
      hour_totals[hour] += value;
      // A zero cell prints "  ." to keep the three-column grid. The tests show that a value too
      // wide for its field prints with a leading % and widens the line.
      if (value != 0) {
        out.field("###", value);
      } else {
        out.text("  .");
      }
      grand_total += value;
      row_total += value;
    }
    out.field("#####", row_total);
    out.line_end();
  }

  out.tab(3);
  for (float total : hour_totals) out.field("###", total);
  out.field("#####", grand_total);
  out.line_end();

  out.line_end();
  if (connects) out.line_end();
  return grand_total;
}

}  // namespace traffic
