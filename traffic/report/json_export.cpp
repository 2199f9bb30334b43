// The JSON export: each top-level field and each error entry serialised by
// nlohmann-json, written one after another so the error list is never whole
// in memory.
#include "traffic/report/json_export.h"

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "traffic/report/export_text.h"
#include "traffic/report/month_figures.h"

namespace traffic {
namespace {

// Single precision, so floats print in their own shortest form.
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                  std::int64_t, std::uint64_t, float>;

// Whole finite values under 1e15 in magnitude are cast to int64 so they print with no fraction,
// which also keeps the cast well inside int64 range. For example 45.0f dumps as 45. Fractional
// values such as 4.5f, non-finite values and larger whole values stay single-precision floats.
Json number(float value) {
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15f) {
    return Json(static_cast<std::int64_t>(value));
  }
  return Json(value);
}

// Converts the half-open index range [from, to) of a fixed float array into a JSON array, passing
// each element through number. Every caller passes 0 and size() to take the whole array.
template <std::size_t N>
Json numbers(const std::array<float, N>& values, std::size_t from, std::size_t to) {
  Json list = Json::array();
  for (std::size_t i = from; i < to; ++i) list.push_back(number(values[i]));
  return list;
}

// Only rows 1..f.days are emitted. They are read through the cells pointer that day_hour kept, so
// `f` is usable only while the TrafficStats table it points at is alive. Row 0 and rows past the
// month never appear, matching the totals.
Json day_hour_json(const DayHourFigures& f) {
  Json days = Json::array();
  for (int day = 1; day <= f.days; ++day) {
    const auto& row = (*f.cells)[static_cast<std::size_t>(day)];
    days.push_back(Json{{"day", day},
                        {"hours", numbers(row, 0, row.size())},
                        {"total", number(f.day_totals[static_cast<std::size_t>(day)])}});
  }
  // The totals are not recomputed here. They are the floats day_hour summed in the report's own
  // order.
  return Json{{"days", std::move(days)},
              {"hour_totals", numbers(f.hour_totals, 0, f.hour_totals.size())},
              {"total", number(f.grand_total)}};
}

// messages_sent is derived from the four sent counters rather than read from a stored field. Every
// other figure is the record's own counter.
Json user_json(const UserRecord& user) {
  return Json{{"callsign", utf8_of_pc(user.callsign)},
              {"port_connects", numbers(user.port_connects, 0, user.port_connects.size())},
              {"connect_minutes", number(user.connect_minutes)},
              {"logoffs", number(user.logoffs)},
              {"link_failures", number(user.link_failures)},
              {"messages_killed", number(user.msgs_killed)},
              {"messages_read", number(user.msgs_read)},
              {"messages_sent", number(messages_sent(user))},
              {"messages_forwarded", number(user.msgs_forwarded)},
              {"sent_untagged", number(user.msgs_sent_untagged)},
              {"sent_private", number(user.msgs_sent_private)},
              {"sent_nts", number(user.msgs_sent_nts)},
              {"sent_bulletin", number(user.msgs_sent_bulletin)}};
}

// Writes one top-level member: "{\n" before the first and ",\n" before each later one, then the
// name escaped as a JSON string, ": " and the compact dump. The closing brace comes only at the
// end of write_month_json, so exactly one call must pass first=true, and it must be the first
// call.
void field(platform::ByteSink& out, std::string_view name, const Json& value, bool first = false) {
  std::string text = first ? "{\n" : ",\n";
  text += Json(std::string(name)).dump();
  text += ": ";
  text += value.dump();
  out.write(text);
}

}  // namespace

// The order of the field calls below is the key order in the output. Nested objects keep their
// insertion order too, because Json uses ordered_map.
void write_month_json(platform::ByteSink& out, const TrafficStats& stats,
                      std::string_view station_call, ErrorSideFile& errors) {
  const MonthFigures f = month_figures(stats);
  field(out, "format", Json(std::string(json_format)), true);
  field(out, "station", Json(utf8_of_pc(station_call)));
  // With no calendar month from the stamp, "month" is null rather than a number.
  field(out, "month", f.month ? Json(*f.month) : Json(nullptr));
  field(out, "month_name", Json(f.month_name));
  field(out, "year", Json(utf8_of_pc(f.year)));
  field(out, "first_stamp", Json(utf8_of_pc(stats.first_stamp)));
  field(out, "last_stamp", Json(utf8_of_pc(stats.last_stamp)));
  field(out, "connects_by_day_hour", day_hour_json(f.connects));
  field(out, "forwards_by_day_hour", day_hour_json(f.forwards));
  field(out, "summary",
        Json{{"connect_minutes", number(f.total_minutes)},
             {"connect_hours", number(f.total_hours)},
             {"connect_rest_minutes", f.total_rest_minutes},
             {"minutes_per_connect", number(f.minutes_per_connect)},
             {"minutes_per_user", number(f.minutes_per_user)},
             {"records_read", number(stats.lines_read)},
             {"users", number(stats.user_count)},
             {"offline_minutes", number(stats.offline_minutes)},
             {"offline_times", number(stats.offline_count)}});
  field(out, "messages",
        Json{{"handled", number(f.messages_handled)},
             {"untagged", number(f.untagged)},
             {"private", number(f.private_sent)},
             {"bulletin", number(f.bulletin)},
             {"nts", number(f.nts)},
             {"killed", number(f.killed)},
             {"forwarded", number(f.forwarded)}});

  // This filter is the same as in the report's forwards section: users with zero forwarded
  // messages are skipped. Rows come in the table's current order.
  Json stations = Json::array();
  for (int row = 1; row <= f.user_rows; ++row) {
    const UserRecord& user = stats.user(row);
    if (user.msgs_forwarded == 0) continue;
    stations.push_back(
        Json{{"callsign", utf8_of_pc(user.callsign)}, {"forwarded", number(user.msgs_forwarded)}});
  }
  field(out, "forwards_by_station", stations);

  Json ports_json = Json::array();
  // Every port index below `ports` gets an entry, with "listed" telling whether the report shows
  // it. Only channels 1-4 are written, so channel 0 never appears.
  for (int port = 0; port < ports; ++port) {
    Json channels = Json::array();
    const auto p = static_cast<std::size_t>(port);
    for (std::size_t channel = 1; channel <= 4; ++channel) {
      channels.push_back(Json{{"channel", channel},
                              {"connects", number(stats.channels.channel_connects[p][channel])},
                              {"minutes", number(stats.channels.channel_minutes[p][channel])}});
    }
    ports_json.push_back(Json{
        {"port", port}, {"listed", port_listed(stats, port)}, {"channels", std::move(channels)}});
  }
  field(out, "ports", ports_json);

  Json level_json = Json::array();
  // Levels run from 1 to levels-1, so level 0 is never exported.
  for (std::size_t level = 1; level < levels; ++level) {
    level_json.push_back(Json{{"level", level},
                              {"connects", number(stats.level_connects[level])},
                              {"minutes", number(stats.level_minutes[level])}});
  }
  field(out, "simultaneous_channels", level_json);

  Json users = Json::array();
  for (int row = 1; row <= f.user_rows; ++row) users.push_back(user_json(stats.user(row)));
  field(out, "users", users);

  field(out, "error_count", Json(errors.count()));
  // The errors array is written by hand so entries are dumped one at a time as for_each yields
  // them. With no entries the output is "[\n]".
  out.write(",\n\"errors\": [");
  bool first = true;
  errors.for_each([&](const ErrorEntry& e) {
    std::string text = first ? "\n" : ",\n";
    first = false;
    // The line number also goes through number, so a fractional line number such as 4.5 stays a
    // float and a whole one prints as an integer.
    text += Json{{"line", number(e.line_number)},
                 {"message", utf8_of_pc(e.message)},
                 {"text", utf8_of_pc(e.line)}}
                .dump();
    out.write(text);
  });
  // Closes the errors array and then the top-level object that field opened.
  out.write("\n]\n}\n");
}

}  // namespace traffic
