#include "traffic/stats/user_table.h"

#include <utility>

#include "traffic/text/conversions.h"
#include "traffic/text/text_ops.h"

namespace traffic {

int find_or_add_user(TrafficStats& stats, std::string_view callsign, bool& appended) {
  appended = false;
  if (const int row = stats.user_index.find(stats.users, callsign); row != 0) return row;
  const int row = stats.user_index.rows() + 1;
  if (row > max_users) return 0;
  UserRecord& record = stats.user(row);
  record = UserRecord{};
  record.callsign.assign(callsign);
  stats.user_index.append(stats.users);
  stats.user_count = static_cast<float>(row);
  appended = true;
  return row;
}

void set_task_id(TrafficStats& stats, int row, float task) {
  UserRecord& record = stats.user(row);
  stats.user_index.task_changed(row, record.task_id, task);
  record.task_id = task;
}

int first_user_with_task(const TrafficStats& stats, float task) {
  return stats.user_index.first_with_task(stats.users, task);
}

namespace {

// user_count as a row count within 0..max_users.
int rows_in_use(const TrafficStats& stats) {
  const float count = stats.user_count;
  if (count >= static_cast<float>(max_users)) return max_users;
  if (count > 0.0f) return round_to_int16(count);
  return 0;
}

}  // namespace

void rebuild_user_index(TrafficStats& stats) {
  stats.user_index.rebuild(stats.users, rows_in_use(stats));
}

void sort_users(TrafficStats& stats) {
  // A plain exchange sort: the table holds at most 300 rows.
  const int rows = rows_in_use(stats);
  for (int i = 1; i < rows; ++i) {
    for (int j = i + 1; j <= rows; ++j) {
      if (compare_text(stats.user(i).callsign, stats.user(j).callsign) > 0) {
        std::swap(stats.user(i), stats.user(j));
      }
    }
  }
  // Rows moved under the pass's lookups; keep them pointing at the right rows.
  rebuild_user_index(stats);
}

}  // namespace traffic
