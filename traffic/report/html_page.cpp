// The web page: every figure printed as a number, colour only as a second
// cue (one blue hue, light to dark), every text from data escaped.
#include "traffic/report/html_page.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "traffic/report/export_text.h"
#include "traffic/report/month_figures.h"

namespace traffic {
namespace {

// A single-hue sequential scale, readable with any colour vision; the last
// steps carry white text.
constexpr std::array<std::string_view, 9> blues = {"#f7fbff", "#deebf7", "#c6dbef",
                                                   "#9ecae1", "#6baed6", "#4292c6",
                                                   "#2171b5", "#08519c", "#08306b"};

// The classes .h0 to .h8 repeat the nine colours of blues in order, so one step() value indexes
// both, and a change to one must match the other. The print rules keep sections unbroken, except
// the long ones, and force colour printing.
constexpr std::string_view style = R"(<style>
body{font:14px/1.4 system-ui,sans-serif;color:#111;background:#fff;margin:1.5em auto;max-width:72em;padding:0 1em}
h1{font-size:1.5em;margin:0}h2{font-size:1.15em;margin:1.6em 0 .4em;border-bottom:1px solid #999}
h3{font-size:1em;margin:1em 0 .3em}
header p{margin:.2em 0}
table{border-collapse:collapse;font-variant-numeric:tabular-nums}
th,td{padding:1px 4px;text-align:right;border:1px solid #ddd}
th{background:#f0f0f0}td.t,th.t{text-align:left}
table.heat td{min-width:1.7em;font-size:12px}
.h0{background:#f7fbff}.h1{background:#deebf7}.h2{background:#c6dbef}.h3{background:#9ecae1}
.h4{background:#6baed6}.h5{background:#4292c6;color:#fff}.h6{background:#2171b5;color:#fff}
.h7{background:#08519c;color:#fff}.h8{background:#08306b;color:#fff}
dl{display:grid;grid-template-columns:max-content max-content;gap:2px 1.5em}dd{margin:0;text-align:right}
svg text{font:12px system-ui,sans-serif;fill:#111}
.wide{overflow-x:auto}
td.log{font-family:monospace;white-space:pre;text-align:left}
@page{size:auto;margin:12mm}
@media print{body{max-width:none;margin:0;font-size:10px}table.heat td{font-size:8px;min-width:0}
section{break-inside:avoid}section.long{break-inside:auto}.wide{overflow:visible}
th,td{-webkit-print-color-adjust:exact;print-color-adjust:exact}}
</style>
)";

// Collects the page text and writes it to the sink whenever 65536 bytes or more have built up, and
// again on flush(). There is no destructor, so text after the last flush() is written only if
// flush() is called.
class Page {
 public:
  explicit Page(platform::ByteSink& out) : out_(out) {}
  Page& operator<<(std::string_view s) {
    text_ += s;
    if (text_.size() >= 1 << 16) flush();
    return *this;
  }
  // Bytes become their glyphs first and are escaped afterwards. Printable ASCII glyphs are the
  // bytes themselves, so a '<' byte still ends up as &lt;.
  Page& data(std::string_view pc_bytes) { return *this << html_escaped(utf8_of_pc(pc_bytes)); }
  Page& num(float v) { return *this << figure_text(v); }
  void flush() {
    out_.write(text_);
    text_.clear();
  }

 private:
  platform::ByteSink& out_;
  std::string text_;
};

// The result ranges from 0 to 8. Zero, negative and NaN values, or a `most` that is not above
// zero, give 0. Otherwise it is ceil(value / most * 8) held to 1..8. For example, with most at 40,
// a value of 3 gives 0.6 and so step 1, 21 gives 4.2 and so step 5, and 40 gives step 8.
int step(float value, float most) {
  if (!(value > 0) || !(most > 0)) return 0;
  return std::clamp(static_cast<int>(std::ceil(value / most * 8.0f)), 1, 8);
}

void heat_map(Page& p, std::string_view title, const DayHourFigures& f) {
  // The scale's maximum comes from the printed days 1..f.days only, so row 0 never sets the
  // shading.
  float most = 0;
  for (int day = 1; day <= f.days; ++day) {
    for (float v : (*f.cells)[static_cast<std::size_t>(day)]) most = std::max(most, v);
  }
  // The title is inserted as it is, and both callers pass fixed text.
  p << "<section><h2>" << title << "</h2><div class=\"wide\"><table class=\"heat\">"
    << "<thead><tr><th>Day</th>";
  for (int hour = 0; hour < table_hours; ++hour) p << "<th>" << std::to_string(hour) << "</th>";
  p << "<th>Total</th></tr></thead><tbody>";
  for (int day = 1; day <= f.days; ++day) {
    p << "<tr><th>" << std::to_string(day) << "</th>";
    for (float v : (*f.cells)[static_cast<std::size_t>(day)]) {
      p << "<td class=\"h" << std::to_string(step(v, most)) << "\">";
      p.num(v) << "</td>";
    }
    p << "<td>";
    // The day, hour and grand totals come ready-made from DayHourFigures and are not summed here.
    p.num(f.day_totals[static_cast<std::size_t>(day)]) << "</td></tr>";
  }
  p << "<tr><th>Total</th>";
  for (float v : f.hour_totals) {
    p << "<td>";
    p.num(v) << "</td>";
  }
  p << "<td>";
  p.num(f.grand_total) << "</td></tr></tbody></table></div></section>\n";
}

// Horizontal bars with the figure beside each, so the chart needs no scale.
// `unit_of_one` follows a figure of exactly 1 ("1 connect").
void bars(Page& p, const std::vector<std::pair<std::string, float>>& items, std::string_view unit,
          std::string_view unit_of_one = {}) {
  // When every value is zero or below, `most` stays 0 and every bar gets width 0.
  float most = 0;
  for (const auto& item : items) most = std::max(most, item.second);
  constexpr int label_width = 90, bar_width = 520, row_height = 16;
  // Each row is 16 px tall plus a 4 px margin, so five items give a height of 84.
  const std::string height = std::to_string(static_cast<int>(items.size()) * row_height + 4);
  p << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"760\" height=\"" << height
    << "\" role=\"img\">";
  int y = 2;
  for (const auto& [label, value] : items) {
    // A figure above zero keeps a sliver of bar, however small beside the most.
    const int width =
        most > 0 && value > 0 ? std::max(1, static_cast<int>(std::lround(value / most * bar_width)))
                              : 0;
    const std::string ys = std::to_string(y), text_y = std::to_string(y + 12);
    // Labels are written raw, so callers pass fixed text or text already escaped. The figure
    // starts 4 px past the end of the bar.
    p << "<text x=\"0\" y=\"" << text_y << "\">" << label << "</text><rect x=\""
      << std::to_string(label_width) << "\" y=\"" << ys << "\" width=\"" << std::to_string(width)
      << "\" height=\"" << std::to_string(row_height - 3) << "\" fill=\"" << blues[6]
      << "\"/><text x=\"" << std::to_string(label_width + width + 4) << "\" y=\"" << text_y
      << "\">";
    // The singular unit is used only for a value of exactly 1 when one was given. "forwarded" and
    // "min" have none, so they never change.
    p.num(value) << " " << (value == 1 && !unit_of_one.empty() ? unit_of_one : unit) << "</text>";
    y += row_height;
  }
  p << "</svg>";
}

void figure_row(Page& p, std::string_view label, std::string_view value) {
  // Label and value are inserted unescaped, and every call passes fixed labels with values built
  // by figure_text, one_decimal or std::to_string.
  p << "<dt>" << label << "</dt><dd>" << value << "</dd>";
}

}  // namespace

void write_month_page(platform::ByteSink& out, const TrafficStats& stats,
                      std::string_view station_call, ErrorSideFile& errors) {
  // The figures are computed once and feed the heading, both heat maps, the summary and the
  // messages. The sections then follow the report's order.
  const MonthFigures f = month_figures(stats);
  Page p(out);
  p << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
    << "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\"><title>"
    << "Log File Analysis for ";
  p.data(station_call) << "</title>\n"
                       << style << "</head><body>\n<header><h1>Log File Analysis for ";
  p.data(station_call) << "</h1><p>For the Month of ";
  p.data(f.month_name) << " ";
  p.data(f.year) << "</p><p>From ";
  p.data(stats.first_stamp) << " to ";
  p.data(stats.last_stamp) << "</p></header>\n";

  heat_map(p, "Connects for Time of Day and Date", f.connects);

  p << "<section><h2>Summary</h2><dl>";
  // The total minutes are also split into hours and leftover minutes, both taken from
  // MonthFigures.
  figure_row(p, "Total System Connect Time",
             figure_text(f.total_minutes) + " minutes (" + figure_text(f.total_hours) + " hours, " +
                 std::to_string(f.total_rest_minutes) + " minutes)");
  figure_row(p, "Average Time per Connect", one_decimal(f.minutes_per_connect) + " minutes");
  figure_row(p, "Average User Connect Time", one_decimal(f.minutes_per_user) + " minutes");
  figure_row(p, "Total Log Records Read", figure_text(stats.lines_read));
  figure_row(p, "Total Number of Users", figure_text(stats.user_count));
  figure_row(p, "System Off Line",
             figure_text(stats.offline_minutes) + " minutes, " + figure_text(stats.offline_count) +
                 " times");
  p << "</dl></section>\n";

  heat_map(p, "Forwards for Time of Day and Date", f.forwards);

  p << "<section><h2>Messages</h2><table><tbody>";
  // The seven message figures appear in a fixed order, each with its own row.
  for (const auto& [label, value] : std::array<std::pair<std::string_view, float>, 7>{
           {{"Total Messages Handled", f.messages_handled},
            {"Untagged Messages Handled", f.untagged},
            {"Private Messages Handled", f.private_sent},
            {"Bulletin Messages Handled", f.bulletin},
            {"NTS Messages Handled", f.nts},
            {"Total Messages Killed", f.killed},
            {"Total Messages Forwarded", f.forwarded}}}) {
    p << "<tr><th class=\"t\">" << label << "</th><td>";
    p.num(value) << "</td></tr>";
  }
  p << "</tbody></table>";
  std::vector<std::pair<std::string, float>> forwards;
  // Only users with a forwarded count other than zero get a bar. They keep the order of the user
  // table.
  for (int row = 1; row <= f.user_rows; ++row) {
    const UserRecord& user = stats.user(row);
    if (user.msgs_forwarded != 0) {
      forwards.emplace_back(html_escaped(utf8_of_pc(user.callsign)), user.msgs_forwarded);
    }
  }
  p << "<h2>Messages Forwarded by Station</h2>";
  bars(p, forwards, "forwarded");
  p << "</section>\n";

  // Largest first: the heavy users are the question this chart answers.
  std::vector<std::pair<std::string, float>> time;
  for (int row = 1; row <= f.user_rows; ++row) {
    const UserRecord& user = stats.user(row);
    // The callsign is escaped here because bars writes labels raw.
    time.emplace_back(html_escaped(utf8_of_pc(user.callsign)), user.connect_minutes);
  }
  // stable_sort keeps users with equal minutes in the report's order.
  std::stable_sort(time.begin(), time.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  p << "<section class=\"long\"><h2>Connect Time per User</h2>";
  bars(p, time, "min");
  p << "</section>\n";

  p << "<section><h2>Port and Channel Usage</h2><p>Ports with no connects are left out, as in "
       "the report.</p><table><thead><tr><th class=\"t\">Port</th><th class=\"t\"></th>";
  for (int channel = 1; channel <= 4; ++channel) {
    p << "<th>Channel " << std::to_string(channel) << "</th>";
  }
  p << "</tr></thead><tbody>";
  // Ports that port_listed rejects are skipped, and each listed port gives two rows: connects and
  // minutes.
  for (int port = 0; port < ports; ++port) {
    if (!port_listed(stats, port)) continue;
    const auto at = static_cast<std::size_t>(port);
    for (const auto& [label, cells] :
         {std::pair{"Connects", &stats.channels.channel_connects[at]},
          std::pair{"Total time (min)", &stats.channels.channel_minutes[at]}}) {
      p << "<tr><th class=\"t\">Port " << std::to_string(port) << "</th><th class=\"t\">" << label
        << "</th>";
      // Channels 1 to 4 are shown, and index 0 of each port's array is left out.
      for (std::size_t channel = 1; channel <= 4; ++channel) {
        p << "<td>";
        p.num((*cells)[channel]) << "</td>";
      }
      p << "</tr>";
    }
  }
  p << "</tbody></table></section>\n";

  p << "<section><h2>Simultaneous Channel Activity</h2>";
  std::vector<std::pair<std::string, float>> level_connects, level_minutes;
  // Levels start at 1, so level 0 gets no bar, and the labels read "1 channel", "2 channels" and
  // so on.
  for (std::size_t level = 1; level < levels; ++level) {
    const std::string label = std::to_string(level) + (level == 1 ? " channel" : " channels");
    level_connects.emplace_back(label, stats.level_connects[level]);
    level_minutes.emplace_back(label, stats.level_minutes[level]);
  }
  p << "<h3>Connects</h3>";
  bars(p, level_connects, "connects", "connect");
  p << "<h3>Time</h3>";
  bars(p, level_minutes, "min");
  p << "</section>\n";

  p << "<section class=\"long\"><h2>User's Statistics</h2><div class=\"wide\"><table><thead><tr>"
       "<th class=\"t\">Callsign</th>";
  for (int port = 0; port < ports; ++port) p << "<th>Port " << std::to_string(port) << "</th>";
  p << "<th>Con Time</th><th>Log Off</th><th>Link Fail</th><th>Msgs Kill</th><th>Msgs Read</th>"
       "<th>Msgs Sent</th><th>Msgs Fwd</th></tr></thead><tbody>";
  for (int row = 1; row <= f.user_rows; ++row) {
    const UserRecord& user = stats.user(row);
    p << "<tr><td class=\"t\">";
    p.data(user.callsign) << "</td>";
    for (float v : user.port_connects) {
      p << "<td>";
      p.num(v) << "</td>";
    }
    // The seven columns follow the header's order, from Con Time to Msgs Fwd.
    for (float v : {user.connect_minutes, user.logoffs, user.link_failures, user.msgs_killed,
                    user.msgs_read, messages_sent(user), user.msgs_forwarded}) {
      p << "<td>";
      p.num(v) << "</td>";
    }
    p << "</tr>";
  }
  p << "</tbody></table></div></section>\n";

  // The entry count is printed first, then the entries are streamed one at a time from the side
  // file, with each log line kept in a pre-formatted cell.
  p << "<section class=\"long\"><h2>Log File Errors</h2><p>" << std::to_string(errors.count())
    << " entries.</p><div class=\"wide\"><table><thead><tr><th>Line</th><th class=\"t\">Error</th>"
       "<th class=\"t\">Log line</th></tr></thead><tbody>";
  errors.for_each([&p](const ErrorEntry& e) {
    p << "<tr><td>";
    p.num(e.line_number) << "</td><td class=\"t\">";
    p.data(e.message) << "</td><td class=\"log\">";
    p.data(e.line) << "</td></tr>\n";
  });
  p << "</tbody></table></div></section>\n</body></html>\n";
  // This last flush writes whatever text is still below the buffer limit, and without it the end
  // of the page would never reach the sink.
  p.flush();
}

}  // namespace traffic
