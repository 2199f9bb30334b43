#pragma once

#include <string_view>

namespace traffic {

// The number a text starts with: blanks, tabs, CR and LF ignored anywhere;
// sign, digits, one point, E/D exponent; &H hex, &O or & octal; no digits
// gives 0. Read in double precision, stored as single.
float parse_number(std::string_view text);

}  // namespace traffic
