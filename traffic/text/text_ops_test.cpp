/*
 * Checks the 1-based text operations and the rounding and remainder conversions against worked
 * cases, including that bad input stops with the expected message.
 */
#include "traffic/text/text_ops.h"

#include <gtest/gtest.h>

#include <functional>

#include "traffic/text/conversions.h"
#include "traffic/text/error_stop.h"

namespace traffic {
namespace {

// Passes only when f throws ErrorStop with exactly this message; a normal return is a failure, and
// any other exception propagates out of the test.
void expect_stop(const std::function<void()>& f, const char* message) {
  try {
    f();
    ADD_FAILURE() << "no error stop, expected " << message;
  } catch (const ErrorStop& e) {
    EXPECT_STREQ(e.what(), message);
  }
}

TEST(TextOps, PartsOfText) {
  const std::string_view s = "880601 1230";
  EXPECT_EQ(mid(s, 3, 2), "06");
  // Start 9 leaves only two characters, so the length of 5 is cut to "30".
  EXPECT_EQ(mid(s, 10, 5), "30");
  // Position 12 is one past the 11-character text: start equals the size and the result is empty,
  // not an error.
  EXPECT_EQ(mid(s, 12, 1), "");
  EXPECT_EQ(mid(s, 99, 1), "");
  EXPECT_EQ(mid(s, 1, 0), "");
  EXPECT_EQ(mid(s, 8), "1230");
  EXPECT_EQ(mid(s, 12), "");
  EXPECT_EQ(left(s, 2), "88");
  EXPECT_EQ(left(s, 50), s);
  EXPECT_EQ(left(s, 0), "");
  EXPECT_EQ(field_number(s, 3, 2), 6.0f);
  EXPECT_EQ(field_number(s, 10, 9), 30.0f);
  // A field wholly beyond the line is empty text, which reads as 0.
  EXPECT_EQ(field_number("ab", 5, 2), 0.0f);
}

TEST(TextOps, BadPositionsStop) {
  expect_stop([] { mid("abc", 0, 1); }, "Illegal function call");
  expect_stop([] { mid("abc", 1, -1); }, "Illegal function call");
  expect_stop([] { mid("abc", -3); }, "Illegal function call");
  expect_stop([] { left("abc", -1); }, "Illegal function call");
  expect_stop([] { instr(0, "abc", "a"); }, "Illegal function call");
}

TEST(TextOps, Search) {
  struct Case {
    int pos;
    const char* s;
    const char* t;
    int found;
  };
  // An empty t is found at pos while pos lies inside s; pos 4 on "abc" gives 0, and an empty s
  // always gives 0.
  const Case cases[] = {
      {1, "CONNECTED to", "CONNECTED", 1},
      {2, "CONNECTED to", "CONNECTED", 0},
      {1, "abcabc", "c", 3},
      {4, "abcabc", "c", 6},
      {1, "abc", "", 1},
      {3, "abc", "", 3},
      {4, "abc", "", 0},
      {1, "", "", 0},
      {1, "", "a", 0},
      {1, "ab", "abc", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(instr(c.pos, c.s, c.t), c.found) << c.pos << " " << c.s << " " << c.t;
}

TEST(TextOps, CompareAsUnsignedBytes) {
  EXPECT_LT(compare_text("ABC", "ABD"), 0);
  EXPECT_GT(compare_text("abc", "ABC"), 0);
  EXPECT_LT(compare_text("AB", "ABC"), 0);
  EXPECT_GT(compare_text("ABC", "AB"), 0);
  EXPECT_EQ(compare_text("W1AW", "W1AW"), 0);
  EXPECT_EQ(compare_text("", ""), 0);
  EXPECT_GT(compare_text("\xe9", "z"), 0);  // 233 sorts after 122
}

TEST(Conversions, RoundHalfEven) {
  // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2.
  const std::pair<double, int> cases[] = {
      {2.5, 2},  {3.5, 4},  {31.5, 32}, {-1.5, -2},       {-2.5, -2},
      {0.49, 0}, {0.51, 1}, {-0.5, 0},  {32767.4, 32767}, {-32768.4, -32768}};
  for (const auto& [v, r] : cases) EXPECT_EQ(round_to_int16(v), r) << v;
  EXPECT_EQ(round_to_int32(2147483647.4), 2147483647);
  // The halfway case rounds to the even -2147483648, which still fits in 32 bits.
  EXPECT_EQ(round_to_int32(-2147483648.5), -2147483648LL);
  EXPECT_EQ(round_to_int32(44640.5), 44640);
  // 32767.5 rounds to the even 32768, one past the 16-bit range.
  expect_stop([] { round_to_int16(32767.5); }, "Overflow");
  expect_stop([] { round_to_int16(-32768.6); }, "Overflow");
  expect_stop([] { round_to_int16(std::numeric_limits<double>::quiet_NaN()); }, "Overflow");
  expect_stop([] { round_to_int32(2147483647.5); }, "Overflow");
  expect_stop([] { round_to_int32(1e30); }, "Overflow");
}

TEST(Conversions, FloorAndRemainder) {
  EXPECT_EQ(floor_value(205.75), 205.0);
  EXPECT_EQ(floor_value(-0.25), -1.0);
  EXPECT_EQ(remainder_of(12345, 60), 45);
  // The remainder takes the dividend's sign: -125 by 60 is -5, 125 by -60 is 5.
  EXPECT_EQ(remainder_of(-125, 60), -5);
  EXPECT_EQ(remainder_of(125, -60), 5);
  EXPECT_EQ(remainder_of(12.5, 60), 12);  // dividend rounds to even first
  // The quotient would not fit in 32 bits, yet the remainder is 0 with no Overflow.
  EXPECT_EQ(remainder_of(-2147483648.0, -1), 0);
  // The divisor 0.4 rounds to 0 before dividing.
  expect_stop([] { remainder_of(5, 0.4); }, "Division by zero");
  expect_stop([] { remainder_of(3e9, 7); }, "Overflow");
}

}  // namespace
}  // namespace traffic
