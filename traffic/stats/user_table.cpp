#include "traffic/stats/user_table.h"

#include "traffic/text/conversions.h"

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

void rebuild_user_index(TrafficStats& stats) {
  const float count = stats.user_count;
  int rows = 0;
  if (count >= static_cast<float>(max_users)) {
    rows = max_users;
  } else if (count > 0.0f) {
    rows = round_to_int16(count);
  }
  stats.user_index.rebuild(stats.users, rows);
}

}  // namespace traffic
