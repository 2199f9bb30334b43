// The progress row of a pass: label and erasure.
#include "traffic/text/progress_row.h"

#include <gtest/gtest.h>

#include <string>

namespace traffic {
namespace {

TEST(ProgressRow, ErasingTakesAnyCountAndKeepsTheCursorAndTheRestOfRow25) {
  for (const std::string_view count : {" 1234 ", " 12345 ", " 9999999 ", " 1.234568E+07 "}) {
    platform::Screen screen;
    screen.locate(25, 1);
    screen.write(std::string(80, 'x'));
    write_progress_label(screen);
    screen.locate(25, 45);
    screen.write(count);
    // The cursor is moved away from row 25 first, so the test can check that erasing returns it to
    // 12, 7.
    screen.locate(12, 7);
    erase_progress(screen);
    // Erasing writes 45 + 14 - 30 = 29 blanks from column 30, so columns 1–29 and 59–80 keep their
    // x's. Even the widest count ends at column 58.
    EXPECT_EQ(screen.row_text(25),
              std::string(29, 'x') + std::string(29, ' ') + std::string(22, 'x'))
        << count;
    EXPECT_EQ(screen.row(), 12);
    EXPECT_EQ(screen.col(), 7);
  }
}

}  // namespace
}  // namespace traffic
