/*
 * Checks on a scripted console that the error message starts a new line after earlier output, and
 * that an empty script still returns without a key.
 */
#include "traffic/text/error_display.h"

#include <gtest/gtest.h>

#include "platform/console.h"

namespace traffic {
namespace {

// Rows are padded with blanks; trimming them lets rows compare as plain text.
std::string trimmed_row(const platform::Screen& screen, int row) {
  std::string text = screen.row_text(row);
  return text.erase(text.find_last_not_of(' ') + 1);
}

TEST(ErrorDisplay, MessageOnNewLineThenHitAnyKey) {
  auto console = platform::Console::scripted("x\n");
  console->screen().write("PROCESSING");
  EXPECT_NE(show_error_stop(*console, "Input past end of file", " in the settings phase"), 0);
  const auto& screen = console->screen();
  EXPECT_EQ(trimmed_row(screen, 1), "PROCESSING");
  EXPECT_EQ(trimmed_row(screen, 2), "Input past end of file in the settings phase");
  EXPECT_EQ(trimmed_row(screen, 3), "Hit any key to return to system");
}

TEST(ErrorDisplay, StartsAtColumnOneAndNeedsNoKeyWhenInputEnded) {
  // An empty script ends the input, which show_error_stop catches instead of waiting.
  auto console = platform::Console::scripted("");
  EXPECT_NE(show_error_stop(*console, "Disk full", ""), 0);
  EXPECT_EQ(trimmed_row(console->screen(), 1), "Disk full");
  EXPECT_EQ(trimmed_row(console->screen(), 2), "Hit any key to return to system");
}

}  // namespace
}  // namespace traffic
