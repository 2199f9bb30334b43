#include "traffic/stats/user_index.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace traffic {
namespace {

// FNV-1a: callsigns are short, so a byte loop is cheap.
std::uint32_t hash_text(std::string_view s) {
  std::uint32_t h = 2166136261u;
  for (const char c : s) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return h;
}

// 0-9 for a whole task value of one digit, else -1 (NaN included).
int task_value(float task) {
  if (!(task >= 0.0f && task <= 9.0f) || task != std::floor(task)) return -1;
  return static_cast<int>(task);
}

}  // namespace

std::size_t UserIndex::slot_of(Rows users, std::string_view callsign) const {
  std::size_t i = hash_text(callsign) & (slot_count - 1);
  // At most max_users slots are taken, so a free one ends every probe.
  while (slots_[i] != 0 && users[slots_[i] - 1u].callsign != callsign) {
    i = (i + 1) & (slot_count - 1);
  }
  return i;
}

void UserIndex::mark(int row, float task, bool on) {
  const int v = task_value(task);
  if (v < 0) return;
  const auto bit = static_cast<std::size_t>(row - 1);
  std::uint64_t& word = task_rows_[static_cast<std::size_t>(v)][bit / 64];
  const std::uint64_t mask = std::uint64_t{1} << (bit % 64);
  word = on ? (word | mask) : (word & ~mask);
  // Only a set below the lowest or a clear of the lowest moves it; the
  // bits are searched again only for the clear.
  int& lowest = lowest_[static_cast<std::size_t>(v)];
  if (on) {
    if (lowest == 0 || row < lowest) lowest = row;
    return;
  }
  if (row != lowest) return;
  const auto& value_rows = task_rows_[static_cast<std::size_t>(v)];
  lowest = 0;
  for (std::size_t w = 0; w < words && lowest == 0; ++w) {
    if (value_rows[w] != 0) lowest = static_cast<int>(w * 64 + std::countr_zero(value_rows[w])) + 1;
  }
}

void UserIndex::rebuild(Rows users, int rows) {
  slots_.fill(0);
  for (auto& value : task_rows_) value.fill(0);
  lowest_.fill(0);
  rows_ = 0;
  const int last =
      std::clamp(rows, 0, static_cast<int>(std::min<std::size_t>(users.size(), max_users)));
  while (rows_ < last) append(users);
}

int UserIndex::find(Rows users, std::string_view callsign) const {
  return slots_[slot_of(users, callsign)];
}

void UserIndex::append(Rows users) {
  const int row = rows_ + 1;
  if (row > max_users || static_cast<std::size_t>(row) > users.size()) return;
  const UserRecord& record = users[static_cast<std::size_t>(row - 1)];
  const std::size_t slot = slot_of(users, record.callsign);
  if (slots_[slot] == 0) slots_[slot] = static_cast<std::uint16_t>(row);
  mark(row, record.task_id, true);
  rows_ = row;
}

void UserIndex::task_changed(int row, float from, float to) {
  if (row < 1 || row > rows_) return;
  mark(row, from, false);
  mark(row, to, true);
}

int UserIndex::first_with_task(Rows users, float task) const {
  const int v = task_value(task);
  if (v >= 0) return first_with_task_value(v);
  // Values no digit gives: a plain walk, never taken by a log line.
  for (int row = 1; row <= rows_; ++row) {
    if (users[static_cast<std::size_t>(row - 1)].task_id == task) return row;
  }
  return 0;
}

}  // namespace traffic
