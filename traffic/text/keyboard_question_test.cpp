/*
 * Tests answer_of on a table of typed lines, and ask against a scripted console. The ask tests
 * cover the redo after a line with more than one item, the prompt moving to a new row, and the end
 * of input. Screen rows are compared with their trailing blanks trimmed.
 */
#include "traffic/text/keyboard_question.h"

#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/failure.h"

namespace traffic {
namespace {

// On an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text is
// erased and "" is returned.
std::string trimmed_row(const platform::Screen& screen, int row) {
  std::string text = screen.row_text(row);
  return text.erase(text.find_last_not_of(' ') + 1);
}

TEST(KeyboardQuestion, AnswerOfLine) {
  struct Case {
    const char* line;
    std::optional<std::string> answer;
  };
  const Case cases[] = {
      {"  abc  ", "abc"},
      {"", ""},
      {"   ", ""},
      {"\t x y ", "x y"},
      {"a,b", std::nullopt},
      {"abc,", std::nullopt},
      {"\"a,b\"", "a,b"},
      {"  \"a,b\"  ", "a,b"},
      {"\" padded \"", " padded "},
      {"\"abc\" def", std::nullopt},
      {"\"abc\",", std::nullopt},
      {"\"abc\"\t", std::nullopt},
      {"\"abc\"  ", "abc"},
      {"\"unclosed, to the end", "unclosed, to the end"},
      {"ab\"c", "ab\"c"},
  };
  for (const auto& c : cases) EXPECT_EQ(answer_of(c.line), c.answer) << '[' << c.line << ']';
}

TEST(KeyboardQuestion, AsksAgainAfterRedo) {
  auto console = platform::Console::scripted("a,b\n\"abc\" x\n  W1AW  \n");
  EXPECT_EQ(ask(*console, "CALLSIGN"), "W1AW");
  const auto& screen = console->screen();
  // Row 2 is blank: the echoed answer has already ended row 1 when ask writes its line_end before
  // "Redo from start".
  EXPECT_EQ(trimmed_row(screen, 1), "CALLSIGN? a,b");
  EXPECT_EQ(trimmed_row(screen, 2), "");
  EXPECT_EQ(trimmed_row(screen, 3), "Redo from start");
  EXPECT_EQ(trimmed_row(screen, 4), "CALLSIGN? \"abc\" x");
  EXPECT_EQ(trimmed_row(screen, 6), "Redo from start");
  // The echo keeps the typed blanks, while the returned answer has them trimmed.
  EXPECT_EQ(trimmed_row(screen, 7), "CALLSIGN?   W1AW");
  EXPECT_EQ(screen.row(), 8);
  EXPECT_EQ(screen.col(), 1);
}

TEST(KeyboardQuestion, PromptMovesWhenItDoesNotFit) {
  auto console = platform::Console::scripted("y\n");
  // 75 dots leave less room on row 1 than "CHANGE? " needs, so the prompt starts row 2.
  console->screen().write(std::string(75, '.'));
  EXPECT_EQ(ask(*console, "CHANGE"), "y");
  EXPECT_EQ(trimmed_row(console->screen(), 2), "CHANGE? y");
}

TEST(KeyboardQuestion, EndedInputIsReported) {
  // The script holds only the refused line, so the second read finds the input ended.
  auto console = platform::Console::scripted("a,b\n");
  EXPECT_THROW(ask(*console, "X"), platform::InputEnded);
}

}  // namespace
}  // namespace traffic
