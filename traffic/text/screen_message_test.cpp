// The messages between the stages of a run.
#include "traffic/text/screen_message.h"

#include <gtest/gtest.h>

#include <string>

namespace traffic {
namespace {

TEST(ScreenMessage, StartsOnAFreshLineInItsColourAndEndsTheLine) {
  platform::Screen screen;
  screen.write("RESULTS");
  screen_message(screen, 12, 32, "SORTING USER DATA");
  EXPECT_EQ(screen.row_text(2), std::string(31, ' ') + "SORTING USER DATA" + std::string(32, ' '));
  EXPECT_EQ(screen.at(2, 32).colour, 12);
  EXPECT_EQ(screen.row(), 3);
  EXPECT_EQ(screen.col(), 1);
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
