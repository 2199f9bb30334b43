#pragma once
// The progress count of a pass over a file, in the plain number form, at the
// cursor. Counts below ten million are whole numbers of up to seven digits,
// whose plain form is a blank, the digits and a blank: written without the
// general formatter, since a pass writes one every tenth line.

#include <charconv>
#include <cstdint>
#include <string_view>

#include "platform/screen.h"
#include "traffic/text/number_format.h"

namespace traffic {

inline void write_progress_count(platform::Screen& screen, float count) {
  if (count >= 0.0f && count < 1e7f && count == static_cast<float>(static_cast<std::uint32_t>(count))) {
    char buf[12];
    buf[0] = ' ';
    const auto r = std::to_chars(buf + 1, buf + sizeof buf - 1, static_cast<std::uint32_t>(count));
    *r.ptr = ' ';
    screen.write(std::string_view(buf, static_cast<std::size_t>(r.ptr + 1 - buf)));
  } else {
    screen.write(format_number(count));
  }
}

}  // namespace traffic
