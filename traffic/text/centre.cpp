#include "traffic/text/centre.h"

#include <algorithm>

#include "traffic/text/conversions.h"

namespace traffic {

void write_centred(TextOutput& out, std::string_view title) {
  // Any title of 80 or more characters starts at column 1.
  const std::size_t length = std::min<std::size_t>(title.size(), 1000);
  out.tab(centre_column(static_cast<int>(length)));
  out.text(title);
  out.line_end();
}

int centre_column(int length) {
  const double start = 40.0 - static_cast<double>(std::max(length, 0)) / 2.0;
  if (start < 1.0) return 1;
  return std::max(round_to_int16(start), 1);
}

}  // namespace traffic
