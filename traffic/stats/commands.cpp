#include <string_view>

#include "traffic/stats/handlers.h"
#include "traffic/stats/line_fields.h"
#include "traffic/text/text_ops.h"

namespace traffic {
namespace {

using Counter = float UserRecord::*;

struct Code {
  std::string_view text;
  Counter counter;
};

// Tested in this order; the two-character codes first.
constexpr Code two_character_codes[] = {
    {"SP", &UserRecord::msgs_sent_private},  {"sp", &UserRecord::msgs_sent_private},
    {"SB", &UserRecord::msgs_sent_bulletin}, {"sb", &UserRecord::msgs_sent_bulletin},
    {"st", &UserRecord::msgs_sent_nts},      {"ST", &UserRecord::msgs_sent_nts},
};
constexpr Code one_character_codes[] = {
    {"R", &UserRecord::msgs_read},          {"r", &UserRecord::msgs_read},
    {"k", &UserRecord::msgs_killed},        {"K", &UserRecord::msgs_killed},
    {"S", &UserRecord::msgs_sent_untagged}, {"s", &UserRecord::msgs_sent_untagged},
    {":", &UserRecord::msgs_killed},        {"F", &UserRecord::msgs_forwarded},
    {"f", &UserRecord::msgs_forwarded},
};

template <std::size_t N>
const Code* match(const Code (&codes)[N], std::string_view text) {
  for (const Code& code : codes) {
    if (code.text == text) return &code;
  }
  return nullptr;
}

void write_task_not_found(TextOutput& out, float task, float line_number, std::string_view line) {
  out.text("TASKID");
  out.number(task);
  out.text("NOT FOUND");
  out.number(line_number);
  out.tab(30);
  out.text(line);
  out.line_end();
}

void write_undecoded(TextOutput& out, float line_number, std::string_view code) {
  out.text("FUNCTION ERROR IN LINE");
  out.number(line_number);
  out.text("WAS UNABLE TO DECODE=");
  out.text(code);
  out.line_end();
}

}  // namespace

void on_task_line(TrafficStats& stats, ErrorList& errors, std::string_view line,
                  float line_number, int colon_position) {
  const float task = column_number(line, 12, 1);
  const int row = first_user_with_task(stats, task);
  // A walk from row 1 sets this colour at every row that does not match.
  if (row != 1 && stats.user_index.rows() > 0) errors.set_colour(colour_task_search);
  if (row == 0) {
    write_task_not_found(errors.out(), task, line_number, line);
    return;
  }

  // The reader always passes a colon; without one there is no code.
  const int code_column = colon_position >= 1 ? colon_position + 1 : static_cast<int>(line.size()) + 1;
  const std::string_view two = mid(line, code_column, 2);
  const std::string_view one = mid(line, code_column, 1);
  UserRecord& user = stats.user(row);
  const Code* code = match(two_character_codes, two);
  if (code == nullptr) code = match(one_character_codes, one);
  if (code == nullptr) {
    write_undecoded(errors.out(), line_number, one);
    return;
  }
  user.*code->counter = user.*code->counter + 1.0f;
  if (code->counter == &UserRecord::msgs_forwarded) count_forward(stats, line);
}

}  // namespace traffic
