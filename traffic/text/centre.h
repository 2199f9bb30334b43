#pragma once
// Titles centred on the 80-column screen, and in the report.

#include <string_view>

#include "traffic/text/text_output.h"

namespace traffic {

// Start column (from 1) that centres a title of `length` characters on the
// 80-column screen: 40 - length/2, an exact half to the even neighbour, at
// least 1.
int centre_column(int length);

// One title line starting at centre_column.
void write_centred(TextOutput& out, std::string_view title);

}  // namespace traffic
