// Command lines of the log: the counted codes of a task, and the ones that are errors.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "traffic/stats/handlers.h"
#include "traffic/stats/line_fields.h"
#include "traffic/text/number_format.h"
#include "traffic/text/text_ops.h"

namespace traffic {
namespace {

using Counter = float UserRecord::*;

// The code letters and their kinds in one table, so every command line
// costs the same two look-ups whatever mix of commands the log holds.
enum CodeKind : std::uint8_t {
  none,
  read,
  killed,
  untagged,
  sent_private,
  bulletin,
  nts,
  forwarded
};
constexpr Counter counters[] = {nullptr,
                                &UserRecord::msgs_read,
                                &UserRecord::msgs_killed,
                                &UserRecord::msgs_sent_untagged,
                                &UserRecord::msgs_sent_private,
                                &UserRecord::msgs_sent_bulletin,
                                &UserRecord::msgs_sent_nts,
                                &UserRecord::msgs_forwarded};

// The letter case of "S"/"s" and of the second letters, so that a
// two-character code matches only with both letters alike.
constexpr std::uint8_t upper = 0x10, lower = 0x20, kind_bits = 0x0f;

struct CodeTables {
  std::array<std::uint8_t, 256> first{};   // kind of a one-character code
  std::array<std::uint8_t, 256> second{};  // kind of a two-character code
};

constexpr CodeTables make_code_tables() {
  CodeTables t;
  const auto set = [](std::array<std::uint8_t, 256>& table, char c, std::uint8_t v) {
    table[static_cast<unsigned char>(c)] = v;
  };
  set(t.first, 'R', read), set(t.first, 'r', read);
  set(t.first, 'k', killed), set(t.first, 'K', killed), set(t.first, ':', killed);
  set(t.first, 'S', untagged | upper), set(t.first, 's', untagged | lower);
  set(t.first, 'F', forwarded), set(t.first, 'f', forwarded);
  set(t.second, 'P', sent_private | upper), set(t.second, 'p', sent_private | lower);
  set(t.second, 'B', bulletin | upper), set(t.second, 'b', bulletin | lower);
  set(t.second, 'T', nts | upper), set(t.second, 't', nts | lower);
  return t;
}
constexpr CodeTables code_tables = make_code_tables();

// The two-character codes first (SP, SB, ST, all upper or all lower case),
// then the one-character codes. `at` is the code's index in the line.
CodeKind code_kind(std::string_view line, std::size_t at) {
  if (at >= line.size()) return none;
  const std::uint8_t one = code_tables.first[static_cast<unsigned char>(line[at])];
  const std::uint8_t two = at + 1 < line.size()
                               ? code_tables.second[static_cast<unsigned char>(line[at + 1])]
                               : std::uint8_t{0};
  // Both letters of the same case make a two-character code; the choice is
  // a mask so that mixed send commands cost the same as any other.
  const unsigned two_characters = 0u - static_cast<unsigned>((one & two & (upper | lower)) != 0);
  return static_cast<CodeKind>(((two & two_characters) | (one & ~two_characters)) & kind_bits);
}

[[gnu::cold]] void write_task_not_found(TextOutput& out, float task, float line_number,
                                        std::string_view line) {
  out.text("TASKID");
  out.number(task);
  out.text("NOT FOUND");
  out.number(line_number);
  out.tab(30);
  out.text(line);
  out.line_end();
}

[[gnu::cold]] void write_undecoded(TextOutput& out, float line_number, std::string_view code) {
  out.texts({"FUNCTION ERROR IN LINE", format_number(line_number), "WAS UNABLE TO DECODE=", code});
  out.line_end();
}

// One more command for the row. A walk from row 1 would have set the search
// colour at every row before the one found; nothing is written in between,
// so setting it once here leaves the same colour.
inline void count_command(TrafficStats& stats, ErrorList& errors, int row, CodeKind kind,
                          std::string_view line) {
  UserRecord& user = stats.user(row);
  const Counter counter = counters[kind];
  user.*counter = user.*counter + 1.0f;
  if (kind == forwarded) count_forward(stats, line);
  if (row != 1 && stats.user_index.rows() > 0) errors.set_colour(colour_task_search);
}

// Every case of a command line: task numbers that are not one digit, a task
// no row holds, codes that count nothing, forwards.
[[gnu::noinline]] void on_any_task_line(TrafficStats& stats, ErrorList& errors,
                                        std::string_view line, float line_number,
                                        int colon_position) {
  float task = 0;
  int row = 0;
  if (const unsigned digit =
          line.size() >= 12 ? static_cast<unsigned char>(line[11]) - unsigned{'0'} : 10u;
      digit <= 9) {
    task = static_cast<float>(digit);
    row = stats.user_index.first_with_task_value(static_cast<int>(digit));
  } else {
    task = column_number(line, 12, 1);
    row = first_user_with_task(stats, task);
  }
  const bool searched = row != 1 && stats.user_index.rows() > 0;
  if (row == 0) {
    if (searched) errors.set_colour(colour_task_search);
    write_task_not_found(errors.out(), task, line_number, line);
    if (errors.recording()) {
      errors.note(line_number, "TASKID" + format_number(task) + "NOT FOUND", line);
    }
    return;
  }

  // The reader always passes a colon; without one there is no code.
  const int code_column =
      colon_position >= 1 ? colon_position + 1 : static_cast<int>(line.size()) + 1;
  const CodeKind kind = code_kind(line, static_cast<std::size_t>(code_column - 1));
  if (kind == none) {
    if (searched) errors.set_colour(colour_task_search);
    write_undecoded(errors.out(), line_number, mid(line, code_column, 1));
    if (errors.recording()) {
      errors.note(line_number,
                  "FUNCTION ERROR: UNABLE TO DECODE=" + std::string(mid(line, code_column, 1)),
                  line);
    }
    return;
  }
  count_command(stats, errors, row, kind, line);
}

}  // namespace

// Most lines of a log are counted commands of a task digit that a row
// holds: they are counted here and everything else goes the long way, so
// the common case stays small.
void on_task_line(TrafficStats& stats, ErrorList& errors, std::string_view line, float line_number,
                  int colon_position) {
  if (line.size() >= 12 && colon_position >= 1) {
    if (const unsigned digit = static_cast<unsigned char>(line[11]) - unsigned{'0'}; digit <= 9) {
      const int row = stats.user_index.first_with_task_value(static_cast<int>(digit));
      const CodeKind kind = code_kind(line, static_cast<std::size_t>(colon_position));
      if (row != 0 && kind != none && kind != forwarded) {
        count_command(stats, errors, row, kind, line);
        return;
      }
    }
  }
  on_any_task_line(stats, errors, line, line_number, colon_position);
}

}  // namespace traffic
