#pragma once
// Fields of a log line that several handlers read. Nothing outside the line
// is read: a field past its end is empty, and an empty field is 0.

#include <string_view>

namespace traffic {

// The number in columns pos..pos+len-1, as field_number reads it; plain
// digits, the usual case, are read without the general rule.
float column_number_general(std::string_view line, int pos, int len);
inline float column_number(std::string_view line, int pos, int len) {
  // Up to four digits, all inside the line: every handler's field.
  if (pos >= 1 && len >= 1 && len <= 4 && line.size() >= static_cast<std::size_t>(pos - 1 + len)) {
    int value = 0;
    for (int i = pos - 1; i < pos - 1 + len; ++i) {
      const unsigned digit =
          static_cast<unsigned char>(line[static_cast<std::size_t>(i)]) - unsigned{'0'};
      if (digit > 9) return column_number_general(line, pos, len);
      value = value * 10 + static_cast<int>(digit);
    }
    return static_cast<float>(value);
  }
  return column_number_general(line, pos, len);
}

struct LineTime {
  float day = 0, hour = 0, minute = 0;  // columns 5-6, 8-9, 10-11
};
LineTime line_time(std::string_view line);
float line_minutes(std::string_view line);  // minutes of the month of the line

struct Callsign {
  std::string_view text;
  bool before_via = false;  // cut before "via": no length test applies
};
// The callsign starting at `column`: up to the blank before the first "via"
// in the line, else up to the next blank or the line's end. A "via" that
// starts before column + 1 leaves no room for one: the callsign is empty.
Callsign cut_callsign(std::string_view line, int column);

inline constexpr std::size_t longest_callsign = 9;  // without "via"

}  // namespace traffic
