/*
 * Tests the Console in its scripted form and the TranscriptView on its own: rows reach the
 * transcript when they scroll off the top, when a clear drops them, or when finish writes the
 * final screen, each row cut at its last used cell. Data bytes must come out as the glyph table
 * gives them, never as control bytes, and a random test checks this against a model built from
 * used_length and glyph. The keyboard tests feed answers as a pipe would, checking that read_line
 * echoes and ends the row, that read_key takes one character per line, that an input running out
 * throws InputEnded, and that a pipe larger than one read is read whole.
 */
#include "platform/console.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/failure.h"
#include "platform/keyboard.h"
#include "platform/glyphs.h"
#include "platform/transcript_view.h"
#include "platform/used_cells.h"

namespace platform {
namespace {

// Each row is written with three trailing blanks, which the transcript must drop ("row 1   "
// prints as "row 1").
TEST(TranscriptTest, RowsArePrintedWhenTheyLeaveTheScreen) {
  auto console = Console::scripted("");
  Screen& s = console->screen();
  for (int i = 1; i <= 26; ++i) {
    s.write("row " + std::to_string(i) + "   ");  // trailing blanks are dropped
    s.newline();
  }
  // Rows 1 and 2 have scrolled off: 26 lines and the empty cursor row.
  EXPECT_EQ(console->transcript(), "row 1\nrow 2\n");

  // Row 3 of the text now sits on screen row 1, so the clear flushes every row still shown, "row
  // 3" to "row 26"; the empty cursor row below them adds no line.
  s.locate(3, 1);
  s.clear();  // row 1 now holds "row 3"; rows down to the last non-blank go
  std::string expected = "row 1\nrow 2\n";
  for (int i = 3; i <= 26; ++i) expected += "row " + std::to_string(i) + "\n";
  EXPECT_EQ(console->transcript(), expected);
}

// Expected: screen row 1 is blank (one bare newline), row 2 keeps its two leading blanks before
// "ab", row 3 is blank, and row 4's trailing blank is cut; nothing follows row 4 although the
// cursor sits on row 20.
TEST(TranscriptTest, FinalScreenEndsAtTheLastNonBlankRow) {
  Screen screen;
  TranscriptView view;
  view.attach(screen);
  screen.locate(2, 3);
  screen.write("ab");
  screen.locate(4, 1);
  screen.write(" c ");
  screen.locate(20, 1);  // the cursor below adds nothing
  view.finish(screen);
  EXPECT_EQ(view.kept(), "\n  ab\n\n c\n");
}

// Each case's row is scrolled off so that the first transcript line is that row's glyph form;
// every byte of the output must be a newline or a printable byte other than 127.
TEST(TranscriptTest, DataBytesBecomeGlyphsNeverControlBytes) {
  struct Case {
    std::string bytes;
    std::string shown;
  };
  const Case cases[] = {
      {"plain ~text!", "plain ~text!"},
      {std::string("\x00", 1) + "x", " x"},
      {"\x01\x07\x08\x09\x0a\x0d\x1b", "\u263A\u2022\u25D8\u25CB\u25D9\u266A\u2190"},
      {"\x7f\x80\xb3\xc4\xe1\xfe\xff", "\u2302\u00C7\u2502\u2500\u00DF\u25A0\u00A0"},
  };
  for (const Case& c : cases) {
    auto console = Console::scripted("");
    console->screen().write(c.bytes);
    console->screen().newline();
    for (int i = 0; i < 25; ++i) console->screen().newline();  // scroll it off
    const std::string out = console->transcript();
    EXPECT_EQ(out.substr(0, out.find('\n')), c.shown);
    for (unsigned char b : out) {
      EXPECT_TRUE(b == '\n' || (b >= 32 && b != 127)) << "byte " << int(b);
    }
  }
}

// The fixed seed 11 makes every round the same on each run.
TEST(TranscriptTest, RandomRowsMatchTheGlyphPerCellRule) {
  std::mt19937 rng(11);
  const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  // Blanks and never-written cells are common at row ends, and plain text
  // runs within rows; weight them.
  const auto random_byte = [&] {
    // k runs 0 to 9: 0-2 give a blank (3 in 10), 3 gives a 0 byte (1 in 10), 4-6 give printable
    // 33-126, and 7-9 give any byte.
    const int k = pick(0, 9);
    return static_cast<char>(k < 3 ? ' ' : k < 4 ? 0 : k < 7 ? pick(33, 126) : pick(0, 255));
  };
  for (int round = 0; round < 50; ++round) {
    Screen screen;
    TranscriptView view;
    view.attach(screen);
    std::string want;
    // The model of one transcript line: the glyph of each cell up to used_length, then a newline.
    const auto plain_row = [&](const std::array<Cell, 80>& row) {
      for (int c = 0; c < used_length(row); ++c) want += glyph(row[static_cast<std::size_t>(c)].ch);
      want += '\n';
    };
    for (int line = 0; line < 60; ++line) {
      // Kept within the row, so the only scroll is the line end's.
      screen.locate(screen.row(), pick(1, 80));
      // At most Screen::cols + 1 - col bytes, so the text ends on the last column at the latest;
      // from column 80 that is 0 or 1 byte.
      std::string text(static_cast<std::size_t>(pick(0, Screen::cols + 1 - screen.col())), ' ');
      for (char& c : text) c = random_byte();
      // On the last row, the newline after this write scrolls row 1 off, so the model takes row 1
      // now, while it is still on the screen.
      if (screen.row() == Screen::rows) plain_row(screen.row_cells(1));
      screen.write(text);
      screen.newline();
    }
    // What finish must add: every row from 1 down to the last used one.
    for (int r = 1; r <= last_used_row(screen); ++r) plain_row(screen.row_cells(r));
    view.finish(screen);
    ASSERT_EQ(view.kept(), want) << "round " << round;
  }
}

// The script mixes "\r\n" and "\n" line ends, has an empty line, and ends on a line with no line
// end.
TEST(PipedKeyboardTest, LinesAreEchoedAndKeysTakeTheFirstCharacter) {
  auto console = Console::scripted("hello world\r\nYes please\n\nN\nx");
  Screen& s = console->screen();
  s.write("Name? ");
  EXPECT_EQ(console->read_line(), "hello world");
  // read_line echoes the answer after the prompt, and Enter puts the cursor at column 1 of row 2.
  EXPECT_EQ(s.row_text(1).substr(0, 17), "Name? hello world");
  EXPECT_EQ(s.row(), 2);
  EXPECT_EQ(s.col(), 1);

  // read_key takes the first character of "Yes please" and drops the rest of that line; the empty
  // line that follows gives key_enter.
  EXPECT_EQ(console->read_key(), 'Y');
  EXPECT_EQ(console->read_key(), key_enter);
  console->discard_typeahead();  // a script line is an answer, not typeahead
  EXPECT_EQ(console->read_key(), 'N');
  // Keys are not shown.
  EXPECT_EQ(s.row(), 2);
  EXPECT_EQ(s.col(), 1);
  // The last line counts without its line end.
  EXPECT_EQ(console->read_line(), "x");
  EXPECT_THROW(console->read_key(), InputEnded);
  EXPECT_THROW(console->read_line(), InputEnded);
}

// 100 characters from column 1 fill row 1's 80 columns and 20 of row 2, so row 2 shows 20 q and
// then a blank, and Enter leaves the cursor on row 3.
TEST(PipedKeyboardTest, LongLinesAreTakenWholeAndWrapOnTheScreen) {
  const std::string line(100, 'q');
  auto console = Console::scripted(line + "\n");
  EXPECT_EQ(console->read_line(), line);
  EXPECT_EQ(console->screen().row_text(2).substr(0, 21), std::string(20, 'q') + " ");
  EXPECT_EQ(console->screen().row(), 3);
}

// 20000 numbered answers make about 237,000 bytes, more than one read takes; the assertion checks
// the script stays under 300,000.
TEST(PipedKeyboardTest, ReadsAPipeInPieces) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::string script;
  for (int i = 0; i < 20000; ++i) script += "answer " + std::to_string(i) + "\n";
  ASSERT_LT(script.size(), 300000u);
  // More than one read's worth, written by a child so the pipe cannot block us.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    std::string_view rest = script;
    // write can take part of the buffer, so the child loops on what is left; it exits 1 when a
    // write fails.
    while (!rest.empty()) {
      const ssize_t n = write(fds[1], rest.data(), rest.size());
      if (n <= 0) _exit(1);
      rest.remove_prefix(static_cast<std::size_t>(n));
    }
    _exit(0);
  }
  // The parent closes its write end, so once the child exits the pipe reaches its end and the last
  // read_line throws InputEnded.
  close(fds[1]);
  Console console(nullptr, std::make_unique<PipedKeyboard>(fds[0]));
  for (int i = 0; i < 20000; ++i) ASSERT_EQ(console.read_line(), "answer " + std::to_string(i));
  EXPECT_THROW(console.read_line(), InputEnded);
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // A status of 0 means the child wrote the whole script.
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace platform
