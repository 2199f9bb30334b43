#pragma once
// The kind of a log line, read from fixed columns only. The tests run in
// the order the BBS's lines must be told apart: a "LINK RESET" line that
// holds a ":" is not a command line, and "CONNECTED" is tested before
// "CONNECT REQUEST".

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "traffic/text/text_ops.h"

namespace traffic {

enum class LineKind {
  local,  // "L" in column 13: ignored
  connected,
  disconnected,
  link_reset,  // ignored
  link_failure,
  begin,
  end,
  connect_request,
  task_line,  // holds a ":" somewhere
  corrupted,
};

struct LineClass {
  LineKind kind = LineKind::corrupted;
  int colon = 0;  // position of the first ":" (from 1) for a task line
};

// True when `word` stands in the line from column `col` (from 1). A line
// too short to hold it does not match.
// Most lines differ in the first character, which spares the compare call.
inline bool has_at(std::string_view line, std::size_t col, std::string_view word) {
  return line.size() >= col - 1 + word.size() && line[col - 1] == word[0] &&
         std::memcmp(line.data() + (col - 1), word.data(), word.size()) == 0;
}

// The month a log ends at: the one after the month it reports.
inline float month_after(float month) { return month == 12.0f ? 1.0f : month + 1.0f; }

// The month of columns 3-4. Two digits, as the BBS writes them, are read
// directly; anything else goes through the text-to-number rule.
inline float line_month(std::string_view line) {
  if (line.size() >= 4) {
    const unsigned tens = static_cast<unsigned char>(line[2]) - unsigned{'0'};
    const unsigned ones = static_cast<unsigned char>(line[3]) - unsigned{'0'};
    if (tens < 10 && ones < 10) return static_cast<float>(tens * 10 + ones);
  }
  return field_number(line, 3, 2);
}

// True when `line` is the first of `next_month`: its month matches and its
// first six characters are digits, so a broken line never ends a month.
// The digits are looked at only on a match, which is rare.
inline bool starts_month(std::string_view line, float next_month) {
  if (line_month(line) != next_month) return false;
  if (line.size() < 6) return false;
  for (std::size_t i = 0; i < 6; ++i) {
    if (static_cast<unsigned char>(line[i]) - unsigned{'0'} >= 10) return false;
  }
  return true;
}

// The position (from 1) of the first ":" in the line, or 0. Nearly every
// line is looked at, and most are short: sixteen bytes at a time inline
// is cheaper than a call.
inline int first_colon(std::string_view line) {
  const char* p = line.data();
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i colon = _mm_set1_epi8(':');
  const auto in_chunk = [&](std::size_t at) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, colon)));
  };
  if (line.size() >= 16) {
    for (; i + 16 <= line.size(); i += 16) {
      if (const unsigned hit = in_chunk(i)) return static_cast<int>(i) + std::countr_zero(hit) + 1;
    }
    // The last sixteen bytes once more, the first of them seen already.
    if (i < line.size()) {
      const std::size_t last = line.size() - 16;
      const unsigned hit = in_chunk(last) >> (i - last);
      return hit ? static_cast<int>(i) + std::countr_zero(hit) + 1 : 0;
    }
    return 0;
  }
#endif
  for (; i < line.size(); ++i)
    if (p[i] == ':') return static_cast<int>(i) + 1;
  return 0;
}

// The first letters of the words looked for in column 13 (bit 1) and in
// column 16 (bit 2): most lines have neither, and skip the word tests.
inline constexpr auto word_starts = [] {
  std::array<std::uint8_t, 256> t{};
  for (const char c : {'L', 'B', 'E'}) t[static_cast<unsigned char>(c)] |= 1;
  for (const char c : {'C', 'D', 'L'}) t[static_cast<unsigned char>(c)] |= 2;
  return t;
}();

// `colon` gives the first colon's place as first_colon would; it is asked
// only of lines that no word tells apart.
template <class Colon>
inline LineClass classify_by(std::string_view line, Colon colon_of) {
  const auto c13 = line.size() >= 13 ? static_cast<unsigned char>(line[12]) : 0u;
  const auto c16 = line.size() >= 16 ? static_cast<unsigned char>(line[15]) : 0u;
  if (((word_starts[c13] & 1) | (word_starts[c16] & 2)) == 0) {
    if (const int colon = colon_of(); colon != 0) return {LineKind::task_line, colon};
    return {LineKind::corrupted};
  }
  if (line.size() >= 13 && line[12] == 'L') return {LineKind::local};
  if (has_at(line, 16, "CONNECTED")) return {LineKind::connected};
  if (has_at(line, 16, "DISCONNECTED")) return {LineKind::disconnected};
  if (has_at(line, 16, "LINK RESET")) return {LineKind::link_reset};
  if (has_at(line, 16, "LINK FAILURE")) return {LineKind::link_failure};
  if (has_at(line, 13, "BEGIN")) return {LineKind::begin};
  if (has_at(line, 13, "END")) return {LineKind::end};
  if (has_at(line, 16, "CONNECT REQUEST")) return {LineKind::connect_request};
  if (const int colon = colon_of(); colon != 0) return {LineKind::task_line, colon};
  return {LineKind::corrupted};
}

inline LineClass classify(std::string_view line) {
  return classify_by(line, [line] { return first_colon(line); });
}

// The same, the first colon's place (from 1, 0 for none) known already.
inline LineClass classify(std::string_view line, int colon) {
  return classify_by(line, [colon] { return colon; });
}

}  // namespace traffic
