#pragma once
// Test bench for the handlers: a store, the log-error list on a printer
// captured in memory, and the screen whose colours the handlers set. Log
// lines are built column by column as the BBS writes them.

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/byte_sink.h"
#include "platform/screen.h"
#include "traffic/stats/error_list.h"
#include "traffic/stats/traffic_stats.h"
#include "traffic/text/text_output.h"

namespace traffic::testing {

inline constexpr int reader_colour = 13;  // in force when a handler starts

struct Bench {
  platform::Screen screen;
  platform::StringSink sink;
  PrinterOutput printer{sink};
  ErrorList errors{screen, printer};
  TrafficStats stats;

  Bench() { screen.set_colour(reader_colour); }
  const std::string& printed() const { return sink.data(); }
};

// "U7" and the like; built by appending, which GCC 12's -Wrestrict does
// not misread in optimised builds as it does `"U" + std::to_string(7)`.
inline std::string numbered(std::string_view prefix, int n) {
  std::string s(prefix);
  s += std::to_string(n);
  return s;
}

// Columns 1-11: "880612 1407" for June 12 at 14:07.
inline std::string stamp(int day, int hour, int minute, int month = 6) {
  char text[16];
  std::snprintf(text, sizeof text, "88%02d%02d %02d%02d", month % 100, day % 100, hour % 100,
                minute % 100);
  return text;
}

// Callsign from column 31, port in 29, channel in 15, task in 12.
inline std::string connected(const std::string& stamp_text, char task, char channel, char port,
                             std::string_view rest) {
  return stamp_text + task + "  " + channel + "CONNECTED on " + port + " " + std::string(rest);
}
// Callsign from column 34, port in 32.
inline std::string disconnected(const std::string& stamp_text, char channel, char port,
                                std::string_view rest) {
  return stamp_text + "3  " + channel + "DISCONNECTED on " + port + " " + std::string(rest);
}
// Callsign from column 36, port in 34.
inline std::string link_failure(const std::string& stamp_text, char channel, char port,
                                std::string_view rest) {
  return stamp_text + "4  " + channel + "LINK FAILURE port " + port + " " + std::string(rest);
}
// A command line of task `task` whose code follows the first colon.
inline std::string command(const std::string& stamp_text, char task, std::string_view after_colon) {
  return stamp_text + task + "   K0JF     :" + std::string(after_colon);
}
inline int colon_of(std::string_view line) { return static_cast<int>(line.find(':')) + 1; }

// A log-error entry as the printer shows it, for log lines that fit beside
// the message.
inline std::string entry(std::string_view message, long line_number, std::string_view line) {
  std::string head = std::string(message) + " " + std::to_string(line_number) + " ";
  if (head.size() >= 30) return head + "\r\n" + std::string(29, ' ') + std::string(line) + "\r\n";
  head.resize(29, ' ');
  return head + std::string(line) + "\r\n";
}

}  // namespace traffic::testing
