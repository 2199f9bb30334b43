#pragma once
// Numbers become whole numbers only through these.

#include <cstdint>

namespace traffic {

// Nearest whole number, an exact half to the even neighbour. Outside the
// 16-bit range: "Overflow".
int round_to_int16(double value);
// The same into 32 bits.
std::int32_t round_to_int32(double value);
// Largest whole number not above the value.
double floor_value(double value);
// Both rounded to 32 bits; truncating remainder with the dividend's sign.
// A zero divisor is "Division by zero".
std::int32_t remainder_of(double dividend, double divisor);

}  // namespace traffic
