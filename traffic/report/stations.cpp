/*
 * Writes the three sections before the user pages as fixed-column text: forwarded messages per
 * station, connects and minutes per port and channel, and connects and minutes per count of
 * simultaneous channels. Only ports 0-7, channels 1-4 and levels 1-12 are shown, so other table
 * cells are never printed. Column positions come from tab stops computed from each index.
 */
#include "traffic/report/stations.h"

#include <array>
#include <string_view>

#include "traffic/report/heading.h"
#include "traffic/report/store_bounds.h"

namespace traffic {
namespace {

constexpr int shown_ports = 8;     // ports 0-7
constexpr int shown_channels = 4;  // channels 1-4
constexpr int shown_levels = 12;   // levels 1-12

using ChannelCells = std::array<std::array<float, table_channels>, table_ports>;

// Cell columns sit at tab 10*channel+16, so channel 1 is at 26 and channel 4 at 56, under the dash
// row. The header numbers sit one column further right.
void port_line(TextOutput& out, int port, std::string_view label, const ChannelCells& cells) {
  out.text("Port");
  out.number(static_cast<float>(port));
  out.text(label);
  for (int channel = 1; channel <= shown_channels; ++channel) {
    out.tab(10 * channel + 16);
    out.field("#####", cells[static_cast<std::size_t>(port)][static_cast<std::size_t>(channel)]);
  }
  out.line_end();
}

}  // namespace

void write_forwards_by_station(TextOutput& out, const TrafficStats& stats) {
  write_centred(out, "Number of Messages Forwarded by Station");
  out.line_end();
  const int rows = user_rows(stats);
  for (int row = 1; row <= rows; ++row) {
    const UserRecord& user = stats.user(row);
    // Users with no forwards get no line. Rows follow the table's current order, which is why the
    // printer copy written before sorting differs from the file copy.
    if (user.msgs_forwarded == 0) continue;
    out.tab(10);
    out.text(user.callsign);
    out.tab(17);
    out.field("####", user.msgs_forwarded);
    out.line_end();
  }
  // Three empty lines separate this section from the next.
  for (int i = 0; i < 3; ++i) out.line_end();
}

void write_port_channel_usage(TextOutput& out, const TrafficStats& stats) {
  write_centred(out, "Port and Channel Usage Activity");
  out.line_end();

  out.tab(25);
  for (int channel = 1; channel <= shown_channels; ++channel) out.text("Channel   ");
  out.line_end();
  for (int channel = 1; channel <= shown_channels; ++channel) {
    out.tab(10 * channel + 17);
    out.number(static_cast<float>(channel));
  }
  out.line_end();
  for (int channel = 1; channel <= shown_channels; ++channel) {
    out.tab(10 * channel + 16);
    out.text("-----");
  }
  out.line_end();

  const ChannelCells& connects = stats.channels.channel_connects;
  for (int port = 0; port < shown_ports; ++port) {
    float port_connects = 0;
    for (int channel = 1; channel <= shown_channels; ++channel) {
      port_connects += connects[static_cast<std::size_t>(port)][static_cast<std::size_t>(channel)];
    }
    // Minutes alone do not make a port worth a line.
    if (port_connects == 0) continue;
    port_line(out, port, "Connects", connects);
    port_line(out, port, "Total Time (min)", stats.channels.channel_minutes);
  }
  out.line_end();
  out.line_end();
}

void write_simultaneous_channels(TextOutput& out, const TrafficStats& stats) {
  write_centred(out, "Total Simultaneous Channel Activity");
  out.line_end();

  out.text("Channels");
  for (int level = 1; level <= shown_levels; ++level) {
    // Level headings sit at tab 5*level+9, that is 14, 19 and so on up to 69, and values one
    // column left of them at 5*level+8.
    out.tab(5 * level + 9);
    out.number(static_cast<float>(level));
  }
  out.line_end();
  for (int level = 1; level <= shown_levels; ++level) {
    out.tab(5 * level + 9);
    out.text("----");
  }
  out.line_end();

  const auto level_line = [&out](std::string_view label, const std::array<float, levels>& values) {
    out.text(label);
    for (int level = 1; level <= shown_levels; ++level) {
      out.tab(5 * level + 8);
      out.field("#####", values[static_cast<std::size_t>(level)]);
    }
    out.line_end();
  };
  // Both rows share the lambda, so connects and time use the same columns and the same "#####"
  // field.
  level_line("Connects:", stats.level_connects);
  level_line("    Time:", stats.level_minutes);
}

}  // namespace traffic
