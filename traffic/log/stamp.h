#pragma once
// The time stamp of a log line, columns 1-11, and its order.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "traffic/text/text_ops.h"

namespace traffic {

inline std::string_view stamp_of(std::string_view line) {
  return line.substr(0, std::min<std::size_t>(line.size(), 11));
}

// Eight characters as one number that orders like the characters.
inline std::uint64_t big_endian_8(const char* p) {
  std::uint64_t v = 0;
  std::memcpy(&v, p, sizeof v);
  if constexpr (std::endian::native == std::endian::little) {
#if defined(__GNUC__)
    v = __builtin_bswap64(v);
#else
    std::uint64_t r = 0;
    for (int i = 0; i < 8; ++i, v >>= 8) r = r << 8 | (v & 0xff);
    v = r;
#endif
  }
  return v;
}

// compare_text for time stamps; two full 11-character stamps, nearly every
// line, take two whole-word compares instead of a call.
inline int compare_stamp(std::string_view a, std::string_view b) {
  if (a.size() == 11 && b.size() == 11) {
    const std::uint64_t a8 = big_endian_8(a.data()), b8 = big_endian_8(b.data());
    if (a8 != b8) return a8 < b8 ? -1 : 1;
    // Characters 4 to 11: the first five of them are equal by now.
    const std::uint64_t a_tail = big_endian_8(a.data() + 3), b_tail = big_endian_8(b.data() + 3);
    return a_tail == b_tail ? 0 : (a_tail < b_tail ? -1 : 1);
  }
  return compare_text(a, b);
}

}  // namespace traffic
