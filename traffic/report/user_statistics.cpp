#include "traffic/report/user_statistics.h"

#include <string_view>
#include <utility>

#include "traffic/report/heading.h"
#include "traffic/report/store_bounds.h"
#include "traffic/stats/user_table.h"
#include "traffic/text/text_ops.h"

namespace traffic {
namespace {

void count_cell(TextOutput& out, std::string_view pattern, std::string_view dot, float value) {
  if (value != 0) {
    out.field(pattern, value);
  } else {
    out.text(dot);
  }
}

}  // namespace

void sort_users(TrafficStats& stats, platform::Screen& screen) {
  screen.set_colour(12);
  ScreenOutput message(screen);
  message.line_end();
  message.tab(32);
  message.text("SORTING USER DATA");
  message.line_end();

  // A plain exchange sort: the table holds at most 300 rows.
  const int rows = user_rows(stats);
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

void write_user_statistics(TextOutput& out, const TrafficStats& stats) {
  write_centred(out, "User's Statistics");
  write_centred(out, "------ ----------");
  out.line_end();
  out.text("            /------Port Connection------\\   Con  Log Link Msgs Msgs Msgs Msgs");
  out.line_end();
  out.text("            0   1   2   3   4   5   6   7  Time  Off Fail Kill Read Sent  Fwd");
  out.line_end();
  out.text("           --- --- --- --- --- --- --- --- ----  ---  ---  ---  ---  ---  --- ");
  out.line_end();

  const int rows = user_rows(stats);
  for (int row = 1; row <= rows; ++row) {
    const UserRecord& user = stats.user(row);
    out.text(user.callsign);
    out.tab(11);
    for (float connects : user.port_connects) count_cell(out, "####", "   .", connects);
    const float sent = user.msgs_sent_untagged + user.msgs_sent_private + user.msgs_sent_nts +
                       user.msgs_sent_bulletin;
    for (float value : {user.connect_minutes, user.logoffs, user.link_failures, user.msgs_killed,
                        user.msgs_read, sent, user.msgs_forwarded}) {
      count_cell(out, "#####", "    .", value);
    }
    out.line_end();
  }
}

}  // namespace traffic
