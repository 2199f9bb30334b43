/*
 * Writes the user page: a centred title and three heading lines, then one line per counted user
 * row. Each line has the callsign, eight port-connect cells from column 11 and seven five-wide
 * count cells, with a dot standing for zero.
 */
#include "traffic/report/user_statistics.h"

#include <string_view>

#include "traffic/report/heading.h"
#include "traffic/report/store_bounds.h"
#include "traffic/text/text_ops.h"

namespace traffic {
namespace {

// Only an exact zero prints the dot; any other value, a fraction such as 0.4 included, goes
// through the field.
void count_cell(TextOutput& out, std::string_view pattern, std::string_view dot, float value) {
  if (value != 0) {
    out.field(pattern, value);
  } else {
    out.text(dot);
  }
}

}  // namespace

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
    // The Sent column adds the four sent kinds together; forwarded messages keep their own column.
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
