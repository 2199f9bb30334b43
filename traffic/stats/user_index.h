#pragma once
// Finds user rows without walking the table: callsign to row, and task number
// to the lowest row holding it. Answers are those of a walk from row 1, as
// long as every change of a callsign, a task_id or the rows in use goes
// through the index (see user_table.h).

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "traffic/stats/user_record.h"

namespace traffic {

class UserIndex {
 public:
  using Rows = std::span<const UserRecord>;

  // Indexes rows 1..rows of `users` afresh; the first of equal callsigns wins.
  void rebuild(Rows users, int rows);
  int rows() const { return rows_; }

  // The row whose callsign equals `callsign`, or 0.
  int find(Rows users, std::string_view callsign) const;
  // Takes row rows()+1, already filled in `users`, into the index.
  void append(Rows users);
  // Row `row` changed its task_id from `from` to `to`.
  void task_changed(int row, float from, float to);
  // The lowest row in use whose task_id equals `task`, or 0.
  int first_with_task(Rows users, float task) const;
  // The same for a whole task value 0-9, the digit of a log line.
  int first_with_task_value(int value) const { return lowest_[static_cast<std::size_t>(value)]; }

  friend bool operator==(const UserIndex&, const UserIndex&) = default;

 private:
  static constexpr std::size_t slot_count = 1024;  // a power of two, over 3x max_users
  static constexpr std::size_t words = (max_users + 63) / 64;
  static constexpr int task_values = 10;  // whole task numbers 0-9: one digit

  std::size_t slot_of(Rows users, std::string_view callsign) const;
  void mark(int row, float task, bool on);

  std::array<std::uint16_t, slot_count> slots_{};  // row numbers; 0 is free
  // Per whole task value 0-9, one bit per row holding exactly that value.
  std::array<std::array<std::uint64_t, words>, task_values> task_rows_{};
  // The lowest row of each task value's bits, or 0: tasks change on connects
  // and closes, but are looked up on every command line.
  std::array<int, task_values> lowest_{};
  int rows_ = 0;
};

}  // namespace traffic
