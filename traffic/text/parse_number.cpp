#include "traffic/text/parse_number.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "traffic/text/error_stop.h"

namespace traffic {
namespace {

// Walks a text the way the rule reads it: blanks, tabs, CR and LF do not
// exist, letters are upper case.
class Cursor {
 public:
  explicit Cursor(std::string_view s) : s_(s) {}
  // The next character that counts, or 0 at the end.
  char peek() {
    skip();
    if (i_ >= s_.size()) return 0;
    const char c = s_[i_];
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  void advance() { ++i_; }

 private:
  void skip() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r'))
      ++i_;
  }
  std::string_view s_;
  std::size_t i_ = 0;
};

float to_single(double value) {
  if (std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
    error_stop("Overflow");
  return static_cast<float>(value);
}

int digit_value(char c, int base) {
  int v = -1;
  if (c >= '0' && c <= '9')
    v = c - '0';
  else if (c >= 'A' && c <= 'F')
    v = c - 'A' + 10;
  return v < base ? v : -1;
}

float parse_radix(Cursor& cur, int base) {
  double value = 0;
  for (int v; (v = digit_value(cur.peek(), base)) >= 0; cur.advance()) value = value * base + v;
  return to_single(value);
}

}  // namespace

float parse_number(std::string_view text) {
  Cursor cur(text);
  if (cur.peek() == '&') {
    cur.advance();
    const char c = cur.peek();
    if (c == 'H') {
      cur.advance();
      return parse_radix(cur, 16);
    }
    if (c == 'O') {
      cur.advance();
      return parse_radix(cur, 8);
    }
    if (c >= '0' && c <= '9') return parse_radix(cur, 8);
    return 0;
  }

  // Gather the number as "digits e exponent" for strtod, which rounds
  // correctly. Digits past the first few hundred only move the exponent.
  constexpr std::size_t max_digits = 400;
  std::string mantissa;
  long long scale = 0;  // power of ten to apply to the gathered digits
  bool negative = false;
  bool any_digit = false;

  if (cur.peek() == '+' || cur.peek() == '-') {
    negative = cur.peek() == '-';
    cur.advance();
  }
  bool seen_point = false;
  for (;; cur.advance()) {
    const char c = cur.peek();
    if (c == '.' && !seen_point) {
      seen_point = true;
    } else if (c >= '0' && c <= '9') {
      any_digit = true;
      if (mantissa.empty() && c == '0') {
        if (seen_point) --scale;
      } else if (mantissa.size() < max_digits) {
        mantissa += c;
        if (seen_point) --scale;
      } else if (!seen_point) {
        ++scale;
      }
    } else {
      break;
    }
  }
  long long exponent = 0;
  const char marker = cur.peek();
  if (marker == 'E' || marker == 'D') {
    cur.advance();
    bool exp_negative = false;
    if (cur.peek() == '+' || cur.peek() == '-') {
      exp_negative = cur.peek() == '-';
      cur.advance();
    }
    for (char c; (c = cur.peek()) >= '0' && c <= '9'; cur.advance()) {
      if (exponent < 100000) exponent = exponent * 10 + (c - '0');
    }
    if (exp_negative) exponent = -exponent;
  }
  if (!any_digit || mantissa.empty()) return 0.0f;
  if (scale == 0 && exponent == 0 && mantissa.size() <= 15) {
    // A plain whole number, as log columns hold: exact in double already.
    std::int64_t whole = 0;
    for (char c : mantissa) whole = whole * 10 + (c - '0');
    return static_cast<float>(negative ? -whole : whole);
  }

  mantissa += 'e';
  mantissa += std::to_string(scale + exponent);
  double value = std::strtod(mantissa.c_str(), nullptr);
  if (negative) value = -value;
  return to_single(value);
}

}  // namespace traffic
