// The text-to-number rule.
#include "traffic/text/parse_number.h"

#include <gtest/gtest.h>

#include "traffic/text/error_stop.h"

namespace traffic {
namespace {

TEST(ParseNumber, Forms) {
  // Blanks inside are skipped, so "1 2" is 12. Reading stops at the first character that cannot
  // continue: "&18" stops at 8, "1.2.3" at the second point, and "--1" gives 0 because no digit
  // follows the first sign.
  const std::pair<const char*, float> cases[] = {
      {"", 0},
      {" 12", 12},
      {"1 2", 12},
      {"12AB", 12},
      {"AB", 0},
      {"-3", -3},
      {"+7", 7},
      {"1E2", 100},
      {"1e2", 100},
      {"1D2", 100},
      {"2.5E-1", 0.25f},
      {"1E 2", 100},
      {"- 4", -4},
      {"&H1F", 31},
      {"&h1f", 31},
      {"&O17", 15},
      {"&17", 15},
      {"&18", 1},
      {"&X1", 0},
      {"06", 6},
      {"6:", 6},
      {".5", 0.5f},
      {"1.2.3", 1.2f},
      {"\t1\r\n2", 12},
      {"1-2", 1},
      {"--1", 0},
      {"E5", 0},
      {"0.1", 0.1f},
      {".05", 0.05f},
      {"0.001", 0.001f},
      {"12E", 12},
      {"1.5E+3x", 1500},
      {"-.25", -0.25f},
      {"880601", 880601},
      {"000000000000000000000000000000001", 1},
  };
  for (const auto& [text, value] : cases)
    EXPECT_EQ(parse_number(text), value) << '"' << text << '"';
}

TEST(ParseNumber, RoundsOnceFromDoublePrecision) {
  // 16777217 is not a float: reading it rounds to the nearest, 16777216.
  EXPECT_EQ(parse_number("16777217"), 16777216.0f);
  EXPECT_EQ(parse_number("3.4028234E38"), 3.4028234e38f);
  // Below the float range the value becomes 0 without an error; only magnitudes above the float
  // maximum stop the run.
  EXPECT_EQ(parse_number("1E-60"), 0.0f);
  // Very long digit strings keep their magnitude.
  EXPECT_EQ(parse_number(std::string(30, '9') + "E-29"), 10.0f);
  // Of the 601 digits, 400 are kept and the 201 zeros past them add to the scale. E-600 then
  // brings the result to exactly 1.
  EXPECT_EQ(parse_number("1" + std::string(600, '0') + "E-600"), 1.0f);
}

TEST(ParseNumber, TooLargeForSingleIsOverflow) {
  // In 1E99999999999 the exponent stops growing at its cap but still overflows in strtod. Forty
  // nines take the strtod path because they exceed 15 digits.
  for (const std::string& text : {std::string("1E39"), std::string("-1E39"),
                                  std::string("1E99999999999"), std::string(40, '9')}) {
    try {
      parse_number(text);
      ADD_FAILURE() << text << " read without error";
    } catch (const ErrorStop& e) {
      EXPECT_STREQ(e.what(), "Overflow");
    }
  }
}

}  // namespace
}  // namespace traffic
