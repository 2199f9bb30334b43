/*
 * Drives run_settings_phase with scripted console answers inside a fresh working folder. Each test
 * then reads back the emulated 80-column screen and TRAFFIC.DAT. Phase ties a Console to a Run;
 * its go() turns running out of answers into a false result, which lets a test stop the dialog
 * partway and inspect the screen. The expect_ helpers hold the row, column and colour layout that
 * each path must produce.
 */
#include "traffic/frame/settings_phase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/console.h"
#include "platform/failure.h"
#include "platform/testing/program_run.h"
#include "traffic/frame/run.h"
#include "traffic/text/error_stop.h"

namespace traffic {
namespace {

using TestDir = platform::testing::WorkingFolder;

// The text of a row from a column (both from 1), trailing blanks dropped.
std::string text_at(const platform::Screen& screen, int row, int col) {
  // Columns count from 1, hence col - 1. For an all-blank remainder, find_last_not_of gives npos,
  // and npos + 1 wraps to 0, which empties the string.
  std::string s = screen.row_text(row).substr(static_cast<std::size_t>(col - 1));
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

bool row_blank(const platform::Screen& screen, int row) {
  // Screen rows are 80 characters wide, so a blank row is exactly 80 spaces.
  return screen.row_text(row) == std::string(80, ' ');
}

struct Phase {
  explicit Phase(std::string answers)
      : console(platform::Console::scripted(std::move(answers))),
        run(std::make_unique<Run>(*console, 2026)) {}
  const platform::Screen& screen() const { return console->screen(); }
  // Runs the phase; true when it returned, false when the answers ran out.
  bool go() {
    // Only InputEnded is caught. An ErrorStop passes through to the test.
    try {
      run_settings_phase(*run);
      return true;
    } catch (const platform::InputEnded&) {
      return false;
    }
  }
  std::unique_ptr<platform::Console> console;
  std::unique_ptr<Run> run;
};

void expect_title(const platform::Screen& s) {
  EXPECT_EQ(text_at(s, 1, 32), "LOG FILE ANALYZER");
  EXPECT_EQ(text_at(s, 3, 24), "VERSION 1.2 FOR VAZAZ PBBS V2.5");
  EXPECT_EQ(s.at(1, 32).colour, 14);
}

// The settings screen from `row`, every other row.
void expect_settings_screen(const platform::Screen& s, int row, const std::string& call,
                            const std::string& log, bool removed, bool suppressed) {
  EXPECT_EQ(text_at(s, row, 27), "BBS Station call:  " + call);
  EXPECT_EQ(text_at(s, row + 2, 27), "Log File Name:     " + log);
  EXPECT_EQ(text_at(s, row + 4, 21),
            std::string("Beginning Months Data Will ") + (removed ? "" : "Not ") + "Be Removed");
  // This is a fixed 30-column window from column 26. "PRINTER OUTPUT NOT SUPPRESSED " is 15+4+11 =
  // 30 characters; the suppressed form is 26 characters plus 4 blanks. The window therefore also
  // checks the trailing blank and that nothing follows it.
  EXPECT_EQ(s.row_text(row + 6).substr(25, 30), std::string("PRINTER OUTPUT ") +
                                                    (suppressed ? "" : "NOT ") + "SUPPRESSED " +
                                                    std::string(suppressed ? 4 : 0, ' '));
  EXPECT_EQ(s.at(row, 27).colour, 11);
}

void expect_accepted(const Phase& p) {
  EXPECT_TRUE(p.run->log_is_open());
  EXPECT_EQ(p.screen().row(), 17);
  EXPECT_EQ(p.screen().col(), 1);
  EXPECT_EQ(p.screen().colour(), 10);
  // Columns 23 to 55 of row 16 are where the confirmation prompt stood before the phase blanked
  // it.
  EXPECT_EQ(p.screen().row_text(16).substr(22, 33), std::string(33, ' '));
}

// The answers are: callsign, blank log name (the default), n for removal, n for printer, and an
// empty confirmation. The numbers are written as " 0 ", with a blank on each side.
TEST(SettingsPhaseTest, FirstRunAsksWritesAndShowsOnRow8) {
  TestDir dir;
  dir.write("LOG.KV", "880601 0000 BEGIN\r\n");
  Phase p("N0CALL\n\nn\nn\n\n");
  ASSERT_TRUE(p.go());
  EXPECT_EQ(dir.read("TRAFFIC.DAT"), "N0CALL\r\nLOG.KV\r\n 0 \r\n 0 \r\n");
  expect_title(p.screen());
  EXPECT_TRUE(row_blank(p.screen(), 5));  // the dialog's rows are cleared
  expect_settings_screen(p.screen(), 8, "N0CALL", "LOG.KV", false, false);
  expect_accepted(p);
  EXPECT_EQ(p.run->settings.log_file_name, "LOG.KV");
}

TEST(SettingsPhaseTest, YesAnswersAreStoredAsMinusOneAndOne) {
  TestDir dir;
  dir.write("BBS.LOG", "");
  // "yes please" is taken by its first letter and stored as -1. "Y" at the printer question is
  // stored as 1.
  Phase p("K1ABC\nBBS.LOG\nyes please\nY\n\n");
  ASSERT_TRUE(p.go());
  EXPECT_EQ(dir.read("TRAFFIC.DAT"), "K1ABC\r\nBBS.LOG\r\n-1 \r\n 1 \r\n");
  expect_settings_screen(p.screen(), 8, "K1ABC", "BBS.LOG", true, true);
  EXPECT_EQ(p.run->settings.remove_month, -1.0f);
  EXPECT_EQ(p.run->settings.suppress_printer, 1.0f);
}

TEST(SettingsPhaseTest, ReadFileShowsOnRow5AndIsNotRewritten) {
  struct Case {
    const char* name;
    std::string file;
    std::string call;
    bool removed;
    bool suppressed;
  };
  // The file may be a single comma-separated line, a quoted callsign is read without its quotes,
  // and -2 counts as a set flag.
  const Case cases[] = {
      {"as the dialog writes it", "N0CALL\r\nLOG.KV\r\n 0 \r\n 0 \r\n", "N0CALL", false, false},
      {"one line with commas", "N0CALL,LOG.KV,0,1", "N0CALL", false, true},
      {"any non-zero flag", "\"W1AW\"\r\nLOG.KV\r\n1\r\n-2\r\n", "W1AW", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestDir dir;
    dir.write("TRAFFIC.DAT", c.file);
    dir.write("LOG.KV", "");
    // A loaded file needs only one answer, the empty confirmation.
    Phase p("\n");
    ASSERT_TRUE(p.go());
    expect_title(p.screen());
    expect_settings_screen(p.screen(), 5, c.call, "LOG.KV", c.removed, c.suppressed);
    expect_accepted(p);
    EXPECT_EQ(dir.read("TRAFFIC.DAT"), c.file);
  }
}

TEST(SettingsPhaseTest, ShortSettingsFileStopsTheRun) {
  // Both an empty file and one with three values stop the run with the same message. Nothing is
  // drawn on row 5.
  for (const char* file : {"", "N0CALL\r\nLOG.KV\r\n 0 \r\n"}) {
    TestDir dir;
    dir.write("TRAFFIC.DAT", file);
    Phase p("\n");
    try {
      p.go();
      ADD_FAILURE() << "a short settings file must stop the run";
    } catch (const ErrorStop& e) {
      EXPECT_STREQ(e.what(), "Input past end of file");
    }
    expect_title(p.screen());
    EXPECT_TRUE(row_blank(p.screen(), 5));
  }
}

// The answers end on the last question shown, so the dialog's rows can be
// read off the screen.
TEST(SettingsPhaseTest, DialogRowsOnEachPath) {
  struct Case {
    const char* name;
    std::string settings_file;  // empty: none
    std::string answers;
    int first_question_row;
  };
  // Each row is traced from the phase. The first run puts the callsign on row 8. After a Y,
  // locate(6) plus a line end gives row 7. With a missing log, the message on row 16 plus two line
  // ends gives row 18.
  const Case cases[] = {
      {"first run", "", "N0CALL\n\nn\n", 8},
      {"change after y", "N0CALL\r\nLOG.KV\r\n 0 \r\n 0 \r\n", "Yes\nN0CALL\n\nn\n", 7},
      {"log not found", "N0CALL\r\nGONE.KV\r\n 0 \r\n 0 \r\n", "N0CALL\n\nn\n", 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestDir dir;
    dir.write("LOG.KV", "");
    if (!c.settings_file.empty()) dir.write("TRAFFIC.DAT", c.settings_file);
    Phase p(c.answers);
    // The answers stop at the printer question, so go() reports that the input ran out.
    EXPECT_FALSE(p.go());
    const auto& s = p.screen();
    const int r = c.first_question_row;
    expect_title(s);
    EXPECT_EQ(text_at(s, r, 27), "Callsign of BBS? N0CALL");
    EXPECT_EQ(text_at(s, r + 2, 2), "Name of BBS log file (default is LOG.KV)? LOG.KV");
    EXPECT_EQ(text_at(s, r + 4, 1), "Remove beginning months data from LOG.KV file? n");
    EXPECT_EQ(text_at(s, r + 6, 1), "Suppress Printer Output?");
    EXPECT_EQ(s.at(r, 27).colour, 13);
    // This blank row is the one left by the line end that opens ask_settings.
    EXPECT_TRUE(row_blank(s, r - 1));
  }
}

// However far the callsign answer or a blank answer (the default) runs on,
// and when the rows scroll, "LOG.KV" stands behind its own question.
TEST(SettingsPhaseTest, DefaultLogNameStandsBehindItsQuestion) {
  const std::string question = "Name of BBS log file (default is LOG.KV)? ";
  struct Case {
    std::size_t callsign;
    std::size_t blanks;
  };
  // Both answers begin at column 44, so 37 characters reach column 80 exactly and 38 run onto the
  // next row. The cases 117 and 118 repeat that one row further on, and 600 forces scrolling.
  const Case cases[] = {{37, 0}, {38, 0},  {117, 0}, {600, 0},   {6, 37},
                        {6, 38}, {6, 117}, {6, 118}, {200, 200}, {600, 600}};
  // An empty entry means no settings file, which is the first-run path. The second entry names a
  // missing log, so the dialog starts lower on the screen.
  for (const char* settings_file : {"", "N0CALL\r\nGONE.KV\r\n 0 \r\n 0 \r\n"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(settings_file) + ", callsign of " + std::to_string(c.callsign) +
                   ", blanks " + std::to_string(c.blanks));
      TestDir dir;
      dir.write("LOG.KV", "");
      if (*settings_file != '\0') dir.write("TRAFFIC.DAT", settings_file);
      Phase p(std::string(c.callsign, 'C') + "\n" + std::string(c.blanks, ' ') + "\nn\n");
      EXPECT_FALSE(p.go());
      int found = 0;
      // All 25 rows are scanned from column 2, and exactly one of them may hold the log question.
      for (int row = 1; row <= 25; ++row) {
        const std::string text = text_at(p.screen(), row, 2);
        if (text.starts_with(question)) {
          ++found;
          EXPECT_EQ(text, question + "LOG.KV") << "row " << row;
        }
      }
      EXPECT_EQ(found, 1);
    }
  }
}

TEST(SettingsPhaseTest, MessagesOfTheFirstRunAndTheMissingLog) {
  {
    TestDir dir;
    Phase p("N0CALL\n");
    EXPECT_FALSE(p.go());
    EXPECT_EQ(text_at(p.screen(), 5, 25), "Initialization file not found.");
    EXPECT_EQ(p.screen().at(5, 25).colour, 15);
  }
  {
    TestDir dir;
    dir.write("TRAFFIC.DAT", "N0CALL\r\nGONE.KV\r\n 0 \r\n 0 \r\n");
    // With no answers at all, the run ends right after the missing-log message, leaving the log
    // closed.
    Phase p("");
    EXPECT_FALSE(p.go());
    expect_settings_screen(p.screen(), 5, "N0CALL", "GONE.KV", false, false);
    EXPECT_TRUE(row_blank(p.screen(), 15));
    EXPECT_EQ(text_at(p.screen(), 16, 24), "LOG FILE NOT FOUND.  START AGAIN.");
    EXPECT_EQ(p.screen().at(16, 24).colour, 20);  // blinking red
    EXPECT_FALSE(p.run->log_is_open());
  }
}

TEST(SettingsPhaseTest, MissingLogIsAskedForAgainAndTheFileRewritten) {
  TestDir dir;
  dir.write("TRAFFIC.DAT", "N0CALL\r\nGONE.KV\r\n 0 \r\n 0 \r\n");
  dir.write("HERE.KV", "");
  // The first answer set reaches the file only after HERE.KV opens; the final empty answer accepts
  // the settings.
  Phase p("N0CALL\nHERE.KV\nn\nn\n\n");
  ASSERT_TRUE(p.go());
  EXPECT_EQ(dir.read("TRAFFIC.DAT"), "N0CALL\r\nHERE.KV\r\n 0 \r\n 0 \r\n");
  expect_settings_screen(p.screen(), 8, "N0CALL", "HERE.KV", false, false);
  // Row 18 held the second dialog's callsign question and was blanked by clear_middle_rows.
  EXPECT_TRUE(row_blank(p.screen(), 18));
  expect_accepted(p);
}

TEST(SettingsPhaseTest, BadPrinterAnswerClearsAndAsksEverythingAgain) {
  TestDir dir;
  dir.write("LOG.KV", "");
  {
    // The empty printer answer clears the screen and shows WHAT? on row 1, still in the dialog
    // colour. The restarted dialog leaves row 2 blank and asks for the callsign on row 3.
    Phase p("K1AAA\nOTHER.KV\ny\n\n");
    EXPECT_FALSE(p.go());
    EXPECT_EQ(text_at(p.screen(), 1, 1), "WHAT?");
    EXPECT_EQ(p.screen().at(1, 1).colour, 13);
    EXPECT_TRUE(row_blank(p.screen(), 2));
    EXPECT_EQ(text_at(p.screen(), 3, 27), "Callsign of BBS?");
  }
  {
    // The printer answer "1" restarts the dialog. "Nope" is the second printer answer and is taken
    // as N, and the final empty line accepts. OTHER.KV never reaches the file.
    Phase p("K1AAA\nOTHER.KV\ny\n1\nN0CALL\n\nn\nNope\n\n");
    ASSERT_TRUE(p.go());
    EXPECT_EQ(dir.read("TRAFFIC.DAT"), "N0CALL\r\nLOG.KV\r\n 0 \r\n 0 \r\n");
    // The title went with the clear; rows 1-3 keep the second round.
    EXPECT_EQ(text_at(p.screen(), 1, 1), "WHAT?");
    EXPECT_EQ(text_at(p.screen(), 3, 27), "Callsign of BBS? N0CALL");
    expect_settings_screen(p.screen(), 8, "N0CALL", "LOG.KV", false, false);
  }
}

TEST(SettingsPhaseTest, CommaInAnAnswerIsAskedAgain) {
  TestDir dir;
  dir.write("LOG.KV", "");
  {
    // An unquoted comma is refused with "Redo from start", and the question is asked again two
    // rows below. No settings file is written.
    Phase p("a,b\n");
    EXPECT_FALSE(p.go());
    EXPECT_EQ(text_at(p.screen(), 8, 27), "Callsign of BBS? a,b");
    EXPECT_EQ(text_at(p.screen(), 10, 1), "Redo from start");
    EXPECT_EQ(text_at(p.screen(), 11, 1), "Callsign of BBS?");
    EXPECT_FALSE(dir.exists("TRAFFIC.DAT"));
  }
  Phase p("a,b\n\"N0,CALL\"\n\nn\nn\n\n");
  ASSERT_TRUE(p.go());
  // A quoted comma is kept, and written quoted so that it reads back.
  EXPECT_EQ(dir.read("TRAFFIC.DAT"), "\"N0,CALL\"\r\nLOG.KV\r\n 0 \r\n 0 \r\n");
  EXPECT_EQ(p.run->settings.station_call, "N0,CALL");
}

TEST(SettingsPhaseTest, ConfirmationWithYClosesTheLogAndAsksAgain) {
  TestDir dir;
  dir.write("TRAFFIC.DAT", "N0CALL\r\nLOG.KV\r\n 0 \r\n 0 \r\n");
  dir.write("LOG.KV", "");
  // The y at the confirmation closes the log and runs the dialog again, so the new callsign
  // replaces the loaded one.
  Phase p("y\nK1BBB\n\nn\nn\n\n");
  ASSERT_TRUE(p.go());
  EXPECT_EQ(dir.read("TRAFFIC.DAT"), "K1BBB\r\nLOG.KV\r\n 0 \r\n 0 \r\n");
  expect_settings_screen(p.screen(), 8, "K1BBB", "LOG.KV", false, false);
  expect_accepted(p);
}

}  // namespace
}  // namespace traffic
