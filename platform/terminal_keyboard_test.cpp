/*
 * Feeds key codes to edit_line on a Screen model and checks both the resulting line and what the
 * screen shows. The keys cover printable characters, backspace (127 or 8), line ends, ignored
 * non-printable codes, backspace across a wrapped row, and the length limit.
 */
#include "platform/terminal_keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console.h"

namespace platform {
namespace {

struct Typed {
  std::string line;
  bool ended = false;
  Screen screen;
};

// Feeds keys to the editor until one ends the line.
Typed type(const std::vector<int>& keys, int row = 1, int col = 1, std::size_t max = 255) {
  Typed t;
  t.screen.locate(row, col);
  for (int k : keys) {
    t.ended = edit_line(t.line, k, t.screen, max);
    if (t.ended) break;
  }
  return t;
}

std::vector<int> keys_of(std::string_view s) { return {s.begin(), s.end()}; }

TEST(LineEditorTest, PrintableKeysBackspaceAndEnter) {
  struct Case {
    std::vector<int> keys;
    std::string line;
    std::string row;  // what the row shows, trailing blanks removed
  };
  // In the third case, backspaces on an empty line do nothing. In the fourth, key_function, 27, 1
  // and 200 fall outside 32 to 126 and are ignored.
  const Case cases[] = {
      {keys_of("N0CALL\r"), "N0CALL", "N0CALL"},
      {keys_of("ab\x7f"
               "c\r"),
       "ac", "ac"},
      {keys_of("a\b\b\bz\n"), "z", "z"},
      {{'x', key_function, 27, 1, 200, 'y', key_enter}, "xy", "xy"},
  };
  for (const Case& c : cases) {
    Typed t = type(c.keys);
    EXPECT_TRUE(t.ended);
    EXPECT_EQ(t.line, c.line);
    std::string row = t.screen.row_text(1);
    row.erase(row.find_last_not_of(' ') + 1);
    EXPECT_EQ(row, c.row);
    // The key ending the line makes edit_line call newline, so the cursor moves to the start of
    // row 2.
    EXPECT_EQ(t.screen.row(), 2);
    EXPECT_EQ(t.screen.col(), 1);
  }
}

TEST(LineEditorTest, BackspaceCrossesTheRowBoundaryOfAWrappedLine) {
  // Trace: "abcd" fills (5,79), (5,80), (6,1) and (6,2). The third backspace finds column 0, so it
  // steps back to (5,80), blanks 'b' and leaves the cursor there.
  Typed t = type(keys_of("abcd\x7f\x7f\x7f"), 5, 79);
  EXPECT_FALSE(t.ended);
  EXPECT_EQ(t.line, "a");
  EXPECT_EQ(t.screen.at(5, 79).ch, 'a');
  EXPECT_EQ(t.screen.at(5, 80).ch, ' ');
  EXPECT_EQ(t.screen.at(6, 1).ch, ' ');
  EXPECT_EQ(t.screen.row(), 5);
  EXPECT_EQ(t.screen.col(), 80);
}

TEST(LineEditorTest, LongestLineIsKept) {
  // With a limit of 8, the ninth and tenth 'k' are dropped and never drawn, so (1,9) stays blank.
  Typed t = type(keys_of(std::string(10, 'k') + "\r"), 1, 1, 8);
  EXPECT_EQ(t.line, std::string(8, 'k'));
  EXPECT_EQ(t.screen.at(1, 9).ch, ' ');
}

}  // namespace
}  // namespace platform
