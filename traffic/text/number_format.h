#pragma once
// Number forms shared by every output of traffic.

#include <cstdint>
#include <string>
#include <string_view>

namespace traffic {

// Plain form: sign position, up to 7 significant digits, one trailing blank.
std::string format_number(float value);
// Long form: sign position, all digits, one trailing blank.
std::string format_long(std::int32_t value);
// Field form under a pattern such as "###" or "###.#"; "%" when it overflows.
std::string format_field(std::string_view pattern, float value);

}  // namespace traffic
