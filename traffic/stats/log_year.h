#pragma once
// The log's year from the two characters the BBS writes first in every line.

#include <string>
#include <string_view>

namespace traffic {

// The heading's year: the latest year not after `computer_year` that ends in
// the two digits, or "19" and the two characters when they are not digits.
std::string heading_year(std::string_view year_text, int computer_year);

// February's length: the two digits decide when they are digits, else the
// last two digits of `computer_year`; divisible by 4 gives 29.
int february_days(std::string_view year_text, int computer_year);

}  // namespace traffic
