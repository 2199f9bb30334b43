#include "traffic/text/centre.h"

#include <algorithm>

#include "traffic/text/conversions.h"

namespace traffic {

int centre_column(int length) {
  const double start = 40.0 - static_cast<double>(std::max(length, 0)) / 2.0;
  if (start < 1.0) return 1;
  return std::max(round_to_int16(start), 1);
}

}  // namespace traffic
