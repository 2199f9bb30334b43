/*
 * Writes the labelled summary lines and the message totals. Each line has its label from column 5,
 * a colon at a fixed column and the value in a '#'-pattern field; some also have a unit from
 * column 46. Both writers sum only over the rows that user_rows allows, so rows beyond user_count
 * never count.
 */
#include "traffic/report/summary.h"

#include <string_view>

#include "traffic/report/store_bounds.h"
#include "traffic/text/conversions.h"

namespace traffic {
namespace {

void write_label(TextOutput& out, std::string_view label, int colon_column) {
  out.tab(5);
  out.text(label);
  out.tab(colon_column);
  out.text(":");
}

// One summary line: colon in column 33, value from `value_column`, and the
// unit from column 46 when there is one.
void summary_line(TextOutput& out, std::string_view label, std::string_view pattern,
                  int value_column, float value, std::string_view unit) {
  write_label(out, label, 33);
  out.tab(value_column);
  out.field(pattern, value);
  if (!unit.empty()) {
    out.tab(46);
    out.text(unit);
  }
  out.line_end();
}

// Message totals put the colon at 35 and a five-digit field from column 40, two columns right of
// the summary lines' layout.
void total_line(TextOutput& out, std::string_view label, float value) {
  write_label(out, label, 35);
  out.tab(40);
  out.field("#####", value);
  out.line_end();
}

}  // namespace

void write_summary(TextOutput& out, const TrafficStats& stats, float connects_total) {
  // user_rows keeps the loop within 0..max_users however user_count was bent.
  const int rows = user_rows(stats);
  float total_minutes = 0;
  for (int row = 1; row <= rows; ++row) total_minutes += stats.user(row).connect_minutes;

  write_label(out, "Total System Connect Time", 33);
  out.tab(38);
  out.field("#####", total_minutes);
  out.tab(46);
  out.text("minutes");
  out.text(" (");
  // Hours come from floor and minutes from the remainder. So -30 minutes prints as -1 Hours and
  // -30 Minutes, and 12345 prints as 205 Hours and 45 Minutes.
  out.number(static_cast<float>(floor_value(static_cast<double>(total_minutes) / 60.0)));
  out.text("Hours,");
  out.long_number(remainder_of(total_minutes, 60));
  out.text("Minutes )");
  out.line_end();

  // No connects: the line keeps its form with 0.0 rather than stopping the run.
  const float per_connect = connects_total != 0 ? total_minutes / connects_total : 0.0f;
  summary_line(out, "Average Time per Connect", "###.#", 38, per_connect, "minutes");
  // Divides by user_count itself, not by the number of rows summed.
  summary_line(out, "Average User Connect Time", "###.#", 38, total_minutes / stats.user_count,
               "minutes");
  summary_line(out, "Total Log Records Read:", "######", 37, stats.lines_read, {});
  summary_line(out, "Total Number of Users", "#####", 38, stats.user_count, {});
  summary_line(out, "System Off Line", "#####", 38, stats.offline_minutes, "minutes");
  // Both off-line figures share one label; only the unit tells minutes from times.
  summary_line(out, "System Off Line", "#####", 38, stats.offline_count, "times");
}

void write_message_totals(TextOutput& out, const TrafficStats& stats) {
  float untagged = 0, private_sent = 0, nts = 0, bulletin = 0, killed = 0, forwarded = 0;
  const int rows = user_rows(stats);
  for (int row = 1; row <= rows; ++row) {
    const UserRecord& user = stats.user(row);
    untagged += user.msgs_sent_untagged;
    private_sent += user.msgs_sent_private;
    nts += user.msgs_sent_nts;
    bulletin += user.msgs_sent_bulletin;
    killed += user.msgs_killed;
    forwarded += user.msgs_forwarded;
  }
  // Killed messages get a line of their own but are not part of the handled total.
  const float handled = untagged + private_sent + nts + bulletin + forwarded;

  total_line(out, "Total Messages Handled", handled);
  total_line(out, "Untagged Messages Handled", untagged);
  total_line(out, "Private Messages Handled", private_sent);
  total_line(out, "Bulletin Messages Handled", bulletin);
  total_line(out, "NTS Messages Handled", nts);
  total_line(out, "Total Messages Killed", killed);
  total_line(out, "Total Messages Forwarded", forwarded);
}

}  // namespace traffic
