/*
 * Turns numbers into whole numbers by rounding exact halves to even. It stops the run with
 * "Overflow" when the value is NaN or the result leaves the target range. The remainder is built
 * on the 32-bit rounding.
 */
#include "traffic/text/conversions.h"

#include <cmath>

#include "traffic/text/error_stop.h"

namespace traffic {
namespace {

double round_half_even(double value) {
  const double lower = std::floor(value);
  const double diff = value - lower;
  if (diff < 0.5) return lower;
  if (diff > 0.5) return lower + 1;
  // Exact halves: 2.5 keeps 2, 3.5 goes to 4, and -2.5 (floor -3, which is odd) goes to -2.
  return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

double rounded_in_range(double value, double lowest, double highest) {
  if (std::isnan(value)) error_stop("Overflow");
  const double r = round_half_even(value);
  if (!(r >= lowest && r <= highest)) error_stop("Overflow");
  return r;
}

}  // namespace

int round_to_int16(double value) {
  return static_cast<int>(rounded_in_range(value, -32768.0, 32767.0));
}

std::int32_t round_to_int32(double value) {
  return static_cast<std::int32_t>(rounded_in_range(value, -2147483648.0, 2147483647.0));
}

double floor_value(double value) { return std::floor(value); }

std::int32_t remainder_of(double dividend, double divisor) {
  const std::int64_t a = round_to_int32(dividend);
  const std::int64_t b = round_to_int32(divisor);
  if (b == 0) error_stop("Division by zero");
  return static_cast<std::int32_t>(a % b);  // 64-bit: the lowest value by -1 is safe
}

}  // namespace traffic
