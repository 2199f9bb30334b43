#include "traffic/text/decimal_digits.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace traffic::detail {

Digits16 expand16(double value) {
  Digits16 out;
  out.digits.fill('0');
  value = std::fabs(value);
  if (value == 0.0) return out;
  // "d.ddddddddddddddde-xxx": to_chars rounds the exact binary value correctly.
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 15);
  out.digits[0] = buf[0];
  for (int i = 1; i < 16; ++i) out.digits[i] = buf[i + 1];
  const char* e = buf + 18;  // after 'e'
  int exp = 0;
  std::from_chars(e[0] == '+' ? e + 1 : e, res.ptr, exp);
  out.exponent = exp;
  return out;
}

void round_half_up(Digits16& d, int keep) {
  if (keep >= 16) return;
  if (keep < 0) {
    d.digits.fill('0');
    d.exponent = 0;
    return;
  }
  const bool up = d.digits[keep] >= '5';
  for (int i = keep; i < 16; ++i) d.digits[i] = '0';
  if (!up) {
    if (d.zero()) d.exponent = 0;
    return;
  }
  int i = keep - 1;
  while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
  if (i >= 0) {
    ++d.digits[i];
  } else {
    // Carried out of the first digit (or nothing was kept): 1 followed by zeros.
    d.digits[0] = '1';
    ++d.exponent;
  }
}

}  // namespace traffic::detail
