// The report's sums, once more, for the export.
#include "traffic/report/month_figures.h"

#include "traffic/report/store_bounds.h"
#include "traffic/stats/log_year.h"
#include "traffic/text/conversions.h"
#include "traffic/text/parse_number.h"
#include "traffic/text/text_ops.h"

namespace traffic {
namespace {

// Sums rows 1..day_rows(stats) into per-hour, per-day and grand totals, day by day and hour by
// hour. Rows outside that range, such as day 0 or days past the month, are never added. The result
// keeps a pointer to `cells`, so it must not outlive the table.
DayHourFigures day_hour(const TrafficStats& stats, const DayHourTable& cells) {
  DayHourFigures f;
  f.cells = &cells;
  f.days = day_rows(stats);
  for (int day = 1; day <= f.days; ++day) {
    float row_total = 0;
    const auto& row = cells[static_cast<std::size_t>(day)];
    for (std::size_t hour = 0; hour < row.size(); ++hour) {
      f.hour_totals[hour] += row[hour];
      f.grand_total += row[hour];
      row_total += row[hour];
    }
    f.day_totals[static_cast<std::size_t>(day)] = row_total;
  }
  return f;
}

}  // namespace

// Only the four sent categories count; forwarded and killed messages are not included.
float messages_sent(const UserRecord& user) {
  return user.msgs_sent_untagged + user.msgs_sent_private + user.msgs_sent_nts +
         user.msgs_sent_bulletin;
}

// Sums connects over channels 1-4 only. Minutes and channel-0 connects do not count, so a port
// with only those is not listed.
bool port_listed(const TrafficStats& stats, int port) {
  float connects = 0;
  for (int channel = 1; channel <= 4; ++channel) {
    connects +=
        stats.channels
            .channel_connects[static_cast<std::size_t>(port)][static_cast<std::size_t>(channel)];
  }
  return connects != 0;
}

MonthFigures month_figures(const TrafficStats& stats) {
  MonthFigures f;
  // mid takes characters 3-4 of the stamp. For example, "880201 0003" gives "02", which becomes
  // month 2.
  f.month = calendar_month(parse_number(mid(stats.first_stamp, 3, 2)));
  f.month_name = std::string(month_name_of_stamp(stats));
  f.year = heading_year(stats.year_text, stats.computer_year);
  f.connects = day_hour(stats, stats.connects_by_day_hour);
  f.forwards = day_hour(stats, stats.forwards_by_day_hour);

  f.user_rows = user_rows(stats);
  for (int row = 1; row <= f.user_rows; ++row) f.total_minutes += stats.user(row).connect_minutes;
  // total_hours is the floor of minutes/60 and the rest comes from remainder_of. For example, the
  // test store's 45+7+30+10+8 = 100 minutes gives 1 hour and 40 minutes.
  f.total_hours = static_cast<float>(floor_value(static_cast<double>(f.total_minutes) / 60.0));
  f.total_rest_minutes = remainder_of(f.total_minutes, 60);
  const float connects_total = f.connects.grand_total;
  // With no connects, minutes_per_connect is 0 instead of a division by zero.
  f.minutes_per_connect = connects_total != 0 ? f.total_minutes / connects_total : 0.0f;
  f.minutes_per_user = f.total_minutes / stats.user_count;

  for (int row = 1; row <= f.user_rows; ++row) {
    const UserRecord& user = stats.user(row);
    f.untagged += user.msgs_sent_untagged;
    f.private_sent += user.msgs_sent_private;
    f.nts += user.msgs_sent_nts;
    f.bulletin += user.msgs_sent_bulletin;
    f.killed += user.msgs_killed;
    f.forwarded += user.msgs_forwarded;
  }
  // Handled messages are the four sent categories plus forwarded; killed messages are left out.
  f.messages_handled = f.untagged + f.private_sent + f.nts + f.bulletin + f.forwarded;
  return f;
}

}  // namespace traffic
