/*
 * Turns floats and 32-bit integers into the text forms used for output, each led by a sign
 * position (a blank or '-'). format_number prints whole values below ten million straight from an
 * integer and passes the rest to format_number_expanded, which rounds the 16-digit decimal
 * expansion from expand16 to seven significant digits and picks a positional or E form; both forms
 * end in one blank. format_field reads a '#' pattern into whole and decimal widths. It then pads
 * the value, marks it with '%', or gives an exponent form when it does not fit.
 */
#include "traffic/text/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "traffic/text/decimal_digits.h"

namespace traffic {
namespace {

using detail::Digits16;

// At least two exponent digits are written: 7 gives "E+07" and -20 gives "E-20".
void append_exponent(std::string& out, int exp) {
  out += 'E';
  out += exp < 0 ? '-' : '+';
  const int mag = std::abs(exp);
  if (mag < 10) out += '0';
  out += std::to_string(mag);
}

// The digit of power `p` in `d`, '0' outside the 16 held.
char digit_at(const Digits16& d, int p) {
  // exponent is the power of digits[0], so the index grows as the power falls. For 123.4567 the
  // exponent is 2, so power 0 is index 2, which holds '3'.
  const int i = d.exponent - p;
  return (i >= 0 && i < 16) ? d.digits[i] : '0';
}

}  // namespace

std::string format_number(float value) {
  // Most values written are whole counters: no decimal expansion needed.
  if (std::fabs(value) < 1e7f && value == std::trunc(value)) {
    // The cast is exact and stays in int32 range because the magnitude is below 1e7. -0.0f becomes
    // 0 and so gets a blank sign, as in the expanded form.
    const auto whole = static_cast<std::int32_t>(value);
    char buf[16];
    buf[0] = whole < 0 ? '-' : ' ';
    auto res = std::to_chars(buf + 1, buf + sizeof buf - 1, whole < 0 ? -whole : whole);
    *res.ptr++ = ' ';
    return std::string(buf, res.ptr);
  }
  return detail::format_number_expanded(value);
}

namespace detail {

std::string format_number_expanded(float value) {
  std::string out;
  out += std::signbit(value) && value != 0 ? '-' : ' ';
  if (!std::isfinite(value)) {
    // No stored value is ever infinite or NaN (arithmetic stops with
    // "Overflow" first); keep the form readable all the same.
    out += std::isnan(value) ? "NaN " : "Inf ";
    return out;
  }
  Digits16 d = detail::expand16(value);
  detail::round_half_up(d, 7);
  int n = 7;
  while (n > 1 && d.digits[n - 1] == '0') --n;
  const int e = d.exponent - (n - 1);  // power of the last digit
  const std::string_view digits(d.digits.data(), n);

  // n + e equals d.exponent + 1, the count of digits before the point. 0.0123 (n 3, e -4) gives
  // ".0123". 0.01234567 has e -8, so it goes to "1.234567E-02".
  if (e >= -7 && e <= 7 && n + e <= 7) {
    if (e >= 0) {
      out += digits;
      out.append(e, '0');
    } else if (n + e > 0) {
      out += digits.substr(0, n + e);
      out += '.';
      out += digits.substr(n + e);
    } else {
      out += '.';
      out.append(-(n + e), '0');
      out += digits;
    }
  } else {
    out += digits[0];
    if (n > 1) {
      out += '.';
      out += digits.substr(1);
    }
    append_exponent(out, d.exponent);
  }
  out += ' ';
  return out;
}

}  // namespace detail

std::string format_long(std::int32_t value) {
  char buf[16];
  buf[0] = value < 0 ? '-' : ' ';
  // The value is widened so that INT32_MIN's magnitude, 2147483648, fits.
  const auto mag = value < 0 ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
  auto res = std::to_chars(buf + 1, buf + sizeof buf - 1, mag);
  *res.ptr++ = ' ';
  return std::string(buf, res.ptr);
}

std::string format_field(std::string_view pattern, float value) {
  int k = 0;
  int dec = 0;
  bool after_point = false;
  for (char c : pattern) {
    if (c == '.')
      after_point = true;
    else if (c == '#')
      ++(after_point ? dec : k);
  }
  const bool negative = value < 0;
  const int s = negative ? 1 : 0;
  if (!std::isfinite(value))
    return std::string("%") + (std::isnan(value) ? "NaN" : negative ? "-Inf" : "Inf");

  Digits16 d = detail::expand16(value);
  Digits16 r = d;
  // Rounds to dec places. With "###.#" and 99.96, exponent 1 keeps 3 digits, giving 100.0, whose
  // exponent becomes 2.
  if (!r.zero()) detail::round_half_up(r, r.exponent + dec + 1);
  const int whole_digits = (r.zero() || r.exponent < 0) ? 0 : r.exponent + 1;

  std::string out;
  auto append_decimals = [&](const Digits16& x) {
    if (dec == 0) return;
    out += '.';
    for (int p = -1; p >= -dec; --p) out += x.zero() ? '0' : digit_at(x, p);
  };
  auto append_whole = [&](const Digits16& x) {
    for (int p = x.exponent; p >= 0; --p) out += digit_at(x, p);
  };

  const int width = whole_digits + s;
  if (width <= k) {
    // Below 1, a 0 goes before the point only if a cell is left after the sign. "#" with -0.4
    // gives just "-".
    const bool lone_zero = whole_digits == 0 && width < k;
    out.append(k - width - (lone_zero ? 1 : 0), ' ');
    if (negative) out += '-';
    if (lone_zero) out += '0';
    if (whole_digits > 0) append_whole(r);
    append_decimals(r);
  } else if (width - k <= 4) {
    out += '%';
    if (negative) out += '-';
    if (whole_digits > 0) append_whole(r);
    append_decimals(r);
  } else {
    // Mantissa with k - 1 digits before the point.
    const int before = k > 1 ? k - 1 : 1;
    const int significant = before + dec;
    Digits16 m = d;
    // Rounds the unrounded digits. "#####" with 1234567890 keeps 1235 at power 9, printed as "%
    // 1235E+06".
    detail::round_half_up(m, significant);
    out += '%';
    out += negative ? '-' : ' ';
    for (int i = 0; i < before; ++i) out += digit_at(m, m.exponent - i);
    if (dec > 0) {
      out += '.';
      for (int i = before; i < significant; ++i) out += digit_at(m, m.exponent - i);
    }
    append_exponent(out, m.exponent - (before - 1));
  }
  return out;
}

}  // namespace traffic
