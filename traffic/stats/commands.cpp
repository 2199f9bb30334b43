#include <string_view>

#include "traffic/stats/handlers.h"
#include "traffic/stats/line_fields.h"
#include "traffic/text/text_ops.h"

namespace traffic {
namespace {

using Counter = float UserRecord::*;

// The two-character codes first (SP, SB, ST in either case, both letters
// alike), then the one-character codes; nullptr when none matches. `at` is
// the code's index in the line.
Counter code_counter(std::string_view line, std::size_t at) {
  if (at >= line.size()) return nullptr;
  const char first = line[at];
  if (at + 1 < line.size() && (first == 'S' || first == 's')) {
    const char second = line[at + 1];
    const bool upper = first == 'S';
    if (second == (upper ? 'P' : 'p')) return &UserRecord::msgs_sent_private;
    if (second == (upper ? 'B' : 'b')) return &UserRecord::msgs_sent_bulletin;
    if (second == (upper ? 'T' : 't')) return &UserRecord::msgs_sent_nts;
  }
  switch (first) {
    case 'R': case 'r': return &UserRecord::msgs_read;
    case 'K': case 'k': case ':': return &UserRecord::msgs_killed;
    case 'S': case 's': return &UserRecord::msgs_sent_untagged;
    case 'F': case 'f': return &UserRecord::msgs_forwarded;
    default: return nullptr;
  }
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
  float task = 0;
  int row = 0;
  if (const unsigned digit = line.size() >= 12 ? static_cast<unsigned char>(line[11]) - unsigned{'0'} : 10u;
      digit <= 9) {
    task = static_cast<float>(digit);
    row = stats.user_index.first_with_task_value(static_cast<int>(digit));
  } else {
    task = column_number(line, 12, 1);
    row = first_user_with_task(stats, task);
  }
  // A walk from row 1 sets this colour at every row that does not match.
  if (row != 1 && stats.user_index.rows() > 0) errors.set_colour(colour_task_search);
  if (row == 0) {
    write_task_not_found(errors.out(), task, line_number, line);
    return;
  }

  // The reader always passes a colon; without one there is no code.
  const int code_column = colon_position >= 1 ? colon_position + 1 : static_cast<int>(line.size()) + 1;
  const Counter counter = code_counter(line, static_cast<std::size_t>(code_column - 1));
  if (counter == nullptr) {
    write_undecoded(errors.out(), line_number, mid(line, code_column, 1));
    return;
  }
  UserRecord& user = stats.user(row);
  user.*counter = user.*counter + 1.0f;
  if (counter == &UserRecord::msgs_forwarded) count_forward(stats, line);
}

}  // namespace traffic
