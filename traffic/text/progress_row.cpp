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
  // The label and a count of up to five characters.
  screen.write(std::string(20, ' '));
  screen.locate(row, col);
}

}  // namespace traffic
