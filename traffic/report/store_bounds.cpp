#include "traffic/report/store_bounds.h"

#include <algorithm>
#include <cmath>

#include "traffic/text/conversions.h"
#include "traffic/text/parse_number.h"
#include "traffic/text/text_ops.h"

namespace traffic {

std::optional<int> calendar_month(float month) {
  // Checked before rounding: a huge value would overflow the conversion.
  if (!(month > 0.0f && month < 13.0f)) return std::nullopt;
  const int index = round_to_int16(month);
  if (index < 1 || index > 12) return std::nullopt;
  return index;
}

int user_rows(const TrafficStats& stats) {
  const float count = stats.user_count;
  if (!(count > 0.0f)) return 0;
  if (count >= static_cast<float>(max_users)) return max_users;
  return std::clamp(round_to_int16(count), 0, max_users);
}

int day_rows(const TrafficStats& stats) {
  const auto month = calendar_month(stats.table_month);
  if (!month) return 0;
  const float days = stats.days_in_month[static_cast<std::size_t>(*month)];
  // A counting loop from 1 to the length: a fraction does not add a row.
  if (!(days >= 1.0f)) return 0;
  const int last_day = table_days - 1;
  if (days >= static_cast<float>(last_day)) return last_day;
  return static_cast<int>(std::floor(days));
}

std::string_view month_name_of_stamp(const TrafficStats& stats) {
  const auto month = calendar_month(parse_number(mid(stats.first_stamp, 3, 2)));
  if (!month) return {};
  return stats.month_names[static_cast<std::size_t>(*month)];
}

}  // namespace traffic
