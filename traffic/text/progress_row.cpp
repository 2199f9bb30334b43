// The progress row's label and its erasure.
#include "traffic/text/progress_row.h"

#include <string>

namespace traffic {

void write_progress_label(platform::Screen& screen) {
  screen.locate(progress_row, progress_label_col);
  screen.write(progress_label);
}

void erase_progress(platform::Screen& screen) {
  const int row = screen.row(), col = screen.col();
  screen.locate(progress_row, progress_label_col);
  // The label and the widest count, so no digit of a long count stays.
  screen.write(std::string(progress_count_col + progress_count_width - progress_label_col, ' '));
  screen.locate(row, col);
}

}  // namespace traffic
