#pragma once

namespace traffic {

// Start column (from 1) that centres a title of `length` characters on the
// 80-column screen: 40 - length/2, an exact half to the even neighbour, at
// least 1.
int centre_column(int length);

}  // namespace traffic
