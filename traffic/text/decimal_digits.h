#pragma once
// The exact decimal expansion that every number form starts from.

#include <array>
#include <string>

namespace traffic::detail {

// A magnitude as 16 significant decimal digits d0.d1...d15 times 10^exponent.
// Zero is all zeros with exponent 0.
struct Digits16 {
  std::array<char, 16> digits{};  // '0'..'9'
  int exponent = 0;               // power of ten of digits[0]
  bool zero() const { return digits[0] == '0'; }
};

// The magnitude of `value` (sign dropped) rounded to 16 significant digits.
// `value` must be finite.
Digits16 expand16(double value);

// Rounds `d` half up to `keep` significant digits (0..16) on its 16-digit
// string: digits from `keep` on become '0'; a carry through nines raises the
// exponent. keep == 0 gives zero or 1 x 10^(exponent+1).
void round_half_up(Digits16& d, int keep);

// The plain number form by the digit expansion alone, without the shortcut
// for whole numbers.
std::string format_number_expanded(float value);

}  // namespace traffic::detail
