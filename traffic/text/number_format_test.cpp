// The number forms: plain, long, and the "#" field.
#include "traffic/text/number_format.h"

#include "traffic/text/decimal_digits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace traffic {
namespace {

// One expected plain form per value, with the sign position and the trailing blank included.
struct NumberCase {
  float value;
  const char* text;
};

// Covers both paths and both layouts. Whole values under 1e7 take the integer path. 10000000 and
// 12345678 switch to E form. 0.01234567 goes to E form because its seventh digit lies below 1e-7.
TEST(FormatNumber, PlainForm) {
  const NumberCase cases[] = {
      {0.0f, " 0 "},
      {-0.0f, " 0 "},
      {-1.0f, "-1 "},
      {100.0f, " 100 "},
      {0.5f, " .5 "},
      {-0.25f, "-.25 "},
      {0.0123f, " .0123 "},
      {0.01234567f, " 1.234567E-02 "},
      {123.456f, " 123.456 "},
      {1234567.0f, " 1234567 "},
      {-9999999.0f, "-9999999 "},
      {10000000.0f, " 1E+07 "},
      {12345678.0f, " 1.234568E+07 "},
      {0.0000001f, " .0000001 "},
      {0.00000001f, " 1E-08 "},
      {0.1f, " .1 "},
      {0.01f, " .01 "},
      {1234567.5f, " 1234568 "},
      {1.5f, " 1.5 "},
      {-12.75f, "-12.75 "},
      {9999999.5f, " 1E+07 "},  // eighth digit carries through every nine
      {1.0e-20f, " 1E-20 "},
      {3.4028235e38f, " 3.402823E+38 "},
      {1.175494e-38f, " 1.175494E-38 "},
      {2.0e7f, " 2E+07 "},
      {16777216.0f, " 1.677722E+07 "},
      {1440.5f, " 1440.5 "},
      {0.3333333f, " .3333333 "},
  };
  for (const auto& c : cases) EXPECT_EQ(format_number(c.value), c.text) << "value " << c.value;
}

// Checks the integer path of format_number against format_number_expanded over whole values.
TEST(FormatNumber, WholeNumberShortcutAgreesWithExpansion) {
  // A step of 997 spreads about ten thousand values over 0 to 10000001, so the last ones pass 1e7,
  // where the integer path stops applying.
  for (std::int32_t i = 0; i <= 10000001; i += 997) {
    // Both signs are tried. With i = 0 the negated value is -0.0f, and both paths must agree on
    // its blank sign.
    for (float v : {static_cast<float>(i), -static_cast<float>(i)})
      ASSERT_EQ(format_number(v), detail::format_number_expanded(v)) << v;
  }
  // These are the edges the step does not hit exactly: the largest seven-digit values, 1e7 itself,
  // and one- and two-digit values.
  for (float v : {9999999.0f, -9999999.0f, 10000000.0f, 1.0f, 10.0f})
    EXPECT_EQ(format_number(v), detail::format_number_expanded(v)) << v;
}

// The magnitude of INT32_MIN, 2147483648, lies outside the int32 range, so it checks the widening
// inside format_long.
TEST(FormatLong, SignDigitsBlank) {
  const std::pair<std::int32_t, const char*> cases[] = {
      {45, " 45 "},
      {-7, "-7 "},
      {0, " 0 "},
      {2147483647, " 2147483647 "},
      {std::numeric_limits<std::int32_t>::min(), "-2147483648 "},
  };
  for (const auto& [v, text] : cases) EXPECT_EQ(format_long(v), text);
}

struct FieldCase {
  const char* pattern;
  float value;
  const char* text;
};

// The cases reach each outcome of format_field: padded within the '#' count, '%' with up to four
// extra characters, and '%' with an exponent form when wider still.
TEST(FormatField, Patterns) {
  const FieldCase cases[] = {
      {"#####", 44640.0f, "44640"},
      {"#####", 100000.0f, "%100000"},
      {"###.#", 12.34f, " 12.3"},
      {"###.#", 99.96f, "100.0"},
      {"###.#", 0.05f, "  0.1"},
      {"###.#", 0.5f, "  0.5"},
      {"###.#", 0.0f, "  0.0"},
      {"###.#", 0.25f, "  0.3"},
      {"###.#", -0.04f, " -0.0"},
      {"###.#", 1234.56f, "%1234.6"},
      {"###", 5.0f, "  5"},
      {"###", -5.0f, " -5"},
      {"###", 0.0f, "  0"},
      {"###", 0.4f, "  0"},
      {"###", -0.4f, " -0"},
      {"###", 2.5f, "  3"},
      {"###", 999.5f, "%1000"},
      {"###", 1000.0f, "%1000"},
      {"###", 999.0f, "999"},
      {"###", -99.0f, "-99"},
      {"###", -999.0f, "%-999"},
      {"##", -12.0f, "%-12"},
      {"###", 1234567.0f, "%1234567"},
      {"###.#", -123456.0f, "%-123456.0"},
      {"##", 1234567.0f, "% 1E+06"},
      {"##", -1234567.0f, "%-1E+06"},
      {"#####", 1234567890.0f, "% 1235E+06"},
      {"###.#", 123456789.0f, "% 12.3E+07"},
      {"######", 123456.0f, "123456"},
      {"####", 0.0f, "   0"},
      {"#", -0.4f, "-"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(format_field(c.pattern, c.value), c.text) << c.pattern << " " << c.value;
}

}  // namespace
}  // namespace traffic
