// The log's year: the heading's century and February's length.
#include "traffic/stats/log_year.h"

#include <optional>

namespace traffic {
namespace {

std::optional<int> two_digits(std::string_view year_text) {
  if (year_text.size() != 2) return std::nullopt;
  // The unsigned subtraction wraps for characters below '0', so the single >= 10 test rejects them
  // as well as those above '9'.
  const unsigned tens = static_cast<unsigned char>(year_text[0]) - unsigned{'0'};
  const unsigned ones = static_cast<unsigned char>(year_text[1]) - unsigned{'0'};
  if (tens >= 10 || ones >= 10) return std::nullopt;
  return static_cast<int>(tens * 10 + ones);
}

}  // namespace

std::string heading_year(std::string_view year_text, int computer_year) {
  const std::optional<int> digits = two_digits(year_text);
  if (!digits) return "19" + std::string(year_text);
  // Floor to the century, also for years before 0.
  const int century = computer_year - ((computer_year % 100) + 100) % 100;
  int year = century + *digits;
  // "27" in 2026 would be 2027, so it becomes 1927.
  if (year > computer_year) year -= 100;
  return std::to_string(year);
}

int february_days(std::string_view year_text, int computer_year) {
  // Text that is not two digits, the empty text included, falls back to the computer's year; a
  // negative year's remainder is made positive before the test.
  int last_two = two_digits(year_text).value_or(computer_year % 100);
  if (last_two < 0) last_two = -last_two;
  return last_two % 4 == 0 ? 29 : 28;
}

}  // namespace traffic
