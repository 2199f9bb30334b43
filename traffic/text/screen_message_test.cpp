// The messages between the stages of a run.
#include "traffic/text/screen_message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace traffic {
namespace {

TEST(ScreenMessage, StartsOnAFreshLineInItsColourAndEndsTheLine) {
  platform::Screen screen;
  screen.write("RESULTS");
  screen_message(screen, 12, 32, "SORTING USER DATA");
  // The first line end closes the RESULTS row, so the message sits on row 2. The 31 blanks put it
  // at column 32, and blanks fill the row to 80.
  EXPECT_EQ(screen.row_text(2), std::string(31, ' ') + "SORTING USER DATA" + std::string(32, ' '));
  EXPECT_EQ(screen.at(2, 32).colour, 12);
  EXPECT_EQ(screen.row(), 3);
  EXPECT_EQ(screen.col(), 1);
}

TEST(ScreenMessage, AParagraphBreaksBetweenWords) {
  struct Case {
    std::string text;
    std::vector<std::string> rows;
  };
  const std::string word70(70, 'w'), word75(75, 'v'), word90(90, 'x');
  // word70 + " tenletters" is 81 characters, so it breaks at the blank at 70. With " eight-ch" it
  // is exactly 79 and stays whole. word90 has no blank within reach, so it is cut at 79. In the
  // last case the blanks after the break are dropped, leaving "b".
  const Case cases[] = {
      {"short", {"short"}},
      {word70 + " tenletters", {word70, "tenletters"}},
      {word70 + " eight-ch", {word70 + " eight-ch"}},
      {word90 + " end", {word90.substr(0, 79), word90.substr(79) + " end"}},
      {"a  " + word75 + "   b", {"a  " + word75, "b"}},
  };
  for (const Case& c : cases) {
    platform::Screen screen;
    screen.write("RESULTS");
    screen_paragraph(screen, 14, c.text);
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      const std::string row = screen.row_text(static_cast<int>(i) + 2);
      // Rows are compared without trailing blanks. This also hides the blank left at the end of
      // the first row in the last case.
      EXPECT_EQ(row.substr(0, row.find_last_not_of(' ') + 1), c.rows[i]) << c.text;
      EXPECT_EQ(screen.at(static_cast<int>(i) + 2, 1).colour, 14);
    }
    EXPECT_EQ(screen.row(), static_cast<int>(c.rows.size()) + 2) << c.text;
    EXPECT_EQ(screen.col(), 1);
  }
}

TEST(ScreenMessage, ShowDoneWritesItsLineInLightGreen) {
  platform::Screen screen;
  screen.write("RESULTS");
  show_done(screen);
  EXPECT_EQ(screen.row_text(2), std::string(37, ' ') + "DONE." + std::string(38, ' '));
  EXPECT_EQ(screen.at(2, 38).colour, 10);
  EXPECT_EQ(screen.row(), 3);
}

}  // namespace
}  // namespace traffic
