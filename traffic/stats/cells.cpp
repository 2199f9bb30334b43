#include "traffic/stats/cells.h"

#include "traffic/text/conversions.h"

namespace traffic {

std::optional<std::size_t> cell_index_rounded(float value, std::size_t size) {
  // The range test comes first, so the rounding below cannot overflow; NaN
  // fails it.
  if (!(value > -1.0f && value < static_cast<float>(size) + 1.0f)) return std::nullopt;
  // Whole numbers, all that the log's digits give, need no rounding.
  if (value >= 0.0f) {
    const auto whole = static_cast<std::size_t>(value);
    if (static_cast<float>(whole) == value) {
      if (whole >= size) return std::nullopt;
      return whole;
    }
  }
  const int i = round_to_int16(value);
  if (i < 0 || static_cast<std::size_t>(i) >= size) return std::nullopt;
  return static_cast<std::size_t>(i);
}

}  // namespace traffic
