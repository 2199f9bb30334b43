// parse_number, format_number and format_field on arbitrary values, with
// the properties the forms promise.

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "platform/failure.h"
#include "traffic/text/number_format.h"
#include "traffic/text/parse_number.h"

namespace {

// The plain form keeps seven significant digits: read back, it lies within
// half a unit of the seventh digit of the value (plus the single-precision
// rounding of the value read back).
void check_plain_form(float value) {
  const std::string text = traffic::format_number(value);
  if (!std::isfinite(value)) return;
  float back = 0;
  try {
    back = traffic::parse_number(text);
  } catch (const platform::Failure&) {
    // Only a value that rounds up past the largest single may not come back.
    if (std::fabs(value) < 3.4028230e38f) std::abort();
    return;
  }
  const double v = value;
  const double b = back;
  if (v == 0) {
    if (b != 0) std::abort();
    return;
  }
  const double exponent = std::floor(std::log10(std::fabs(v)));
  const double half_unit = 0.5 * std::pow(10.0, exponent - 6);
  const double ulp = std::fabs(static_cast<double>(std::nextafter(back, INFINITY)) - b);
  if (std::fabs(b - v) > half_unit + ulp) std::abort();
}

// A pattern of '#' with an optional point and decimals.
std::string pattern_of(FuzzedDataProvider& in) {
  std::string pattern(in.ConsumeIntegralInRange<int>(0, 12), '#');
  const int decimals = in.ConsumeIntegralInRange<int>(0, 7);
  if (decimals > 0) pattern += '.' + std::string(decimals, '#');
  if (pattern.empty()) pattern = "#";
  return pattern;
}

void check_field_form(const std::string& pattern, float value) {
  const std::string text = traffic::format_field(pattern, value);
  if (text.empty()) std::abort();
  if (text.front() != '%' && text.size() != pattern.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const float value = in.ConsumeFloatingPoint<float>();
  float bits_value;
  {
    const std::uint32_t bits = in.ConsumeIntegral<std::uint32_t>();
    std::memcpy(&bits_value, &bits, sizeof bits_value);
  }
  check_plain_form(value);
  check_plain_form(bits_value);

  const std::string pattern = pattern_of(in);
  check_field_form(pattern, value);
  check_field_form(pattern, bits_value);

  // Any pattern and any text at all: no crash, no read outside the text.
  const std::string free_pattern = in.ConsumeRandomLengthString(40);
  (void)traffic::format_field(free_pattern, bits_value);
  const std::string text = in.ConsumeRemainingBytesAsString();
  try {
    (void)traffic::parse_number(text);
  } catch (const platform::Failure&) {
  }
  return 0;
}
