/*
 * Slices, searches and compares text by 1-based column, returning views into the caller's text
 * rather than copies. Each function checks its position and length first and stops through
 * error_stop on a bad one. A start past the end gives an empty view or 0 before substr is reached.
 */
#include "traffic/text/text_ops.h"

#include <cstring>

#include "traffic/text/error_stop.h"
#include "traffic/text/parse_number.h"

namespace traffic {
namespace {

void check_position(int pos) {
  if (pos < 1) error_stop("Illegal function call");
}
void check_length(int len) {
  if (len < 0) error_stop("Illegal function call");
}

}  // namespace

std::string_view mid(std::string_view s, int pos, int len) {
  check_position(pos);
  check_length(len);
  const auto start = static_cast<std::size_t>(pos - 1);
  // substr clamps len to what remains: for "880601 1230", pos 10 and len 5 give start 9 and "30".
  if (start >= s.size()) return {};
  return s.substr(start, static_cast<std::size_t>(len));
}

std::string_view mid(std::string_view s, int pos) {
  check_position(pos);
  const auto start = static_cast<std::size_t>(pos - 1);
  if (start >= s.size()) return {};
  return s.substr(start);
}

std::string_view left(std::string_view s, int n) {
  check_length(n);
  return s.substr(0, static_cast<std::size_t>(n));
}

int instr(int pos, std::string_view s, std::string_view t) {
  check_position(pos);
  const auto start = static_cast<std::size_t>(pos - 1);
  // An empty s gives 0 even for an empty t; an empty t with start inside s is found at pos itself.
  if (s.empty() || start >= s.size()) return 0;
  const auto found = s.find(t, start);
  return found == std::string_view::npos ? 0 : static_cast<int>(found + 1);
}

int compare_text(std::string_view a, std::string_view b) {
  // Compares only the shared prefix, so memcmp never reads past the shorter text; equal prefixes
  // leave the length to decide.
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  if (n > 0) {
    // memcmp compares as unsigned char.
    const int c = std::memcmp(a.data(), b.data(), n);
    if (c != 0) return c < 0 ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

float field_number(std::string_view line, int pos, int len) {
  return parse_number(mid(line, pos, len));
}

}  // namespace traffic
