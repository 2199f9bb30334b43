// The program as the operator runs it: answers piped in, one per line, the
// transcript on standard output, in a fresh directory each time.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "traffic/frame/binary_run.h"

namespace traffic {
namespace {

using testing::TestDir;

using Outcome = testing::RunOutcome;
using testing::run_traffic;
using testing::transcript_rows;

using testing::contains;

// The fourth value is the printer flag. A 1 suppresses the printer; a 0 sends output to the file
// LPT1.
const char* const settings_no_printer = "N0CALL\r\nLOG.KV\r\n 0 \r\n 1 \r\n";
const char* const settings_printer = "N0CALL\r\nLOG.KV\r\n 0 \r\n 0 \r\n";

// A small log: one connection with a :R line and its disconnect, then a July BEGIN line.
std::string small_log() {
  return "880601 01243  3CONNECTED on 0 K0JF\r\n"
         "880601 01263   K0JF     :R 5659\r\n"
         "880601 01263  3DISCONNECTED on 0 K0JF\r\n"
         "880701 0000 BEGIN\r\n";
}

// Arguments are handled before any settings work. Only --help and --version succeed; anything else
// exits with status 2, prints nothing on standard output and creates no TRAFFIC.DAT.
TEST(TrafficBinaryTest, ArgumentsAreAnsweredWithoutARun) {
  TestDir dir;
  const Outcome help = run_traffic(dir, "", {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(contains(help.out, "TRAFFIC.DAT"));
  const Outcome version = run_traffic(dir, "", {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "traffic 1.2\n");
  const Outcome bad = run_traffic(dir, "", {"LOG.KV"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.out, "");
  EXPECT_TRUE(contains(bad.err, "takes only --html and --json"));
  EXPECT_FALSE(dir.exists("TRAFFIC.DAT"));
}

TEST(TrafficBinaryTest, FirstRunWritesTheSettingsFileAndReports) {
  TestDir dir;
  dir.write("LOG.KV", small_log());
  const Outcome o = run_traffic(dir, "N0CALL\n\nn\nn\n\n");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(dir.read("TRAFFIC.DAT"), "N0CALL\r\nLOG.KV\r\n 0 \r\n 0 \r\n");
  // The transcript holds the rows in screen order: the dialog's rows were
  // blanked, the settings screen stands on rows 8 to 14.
  const std::vector<std::string> rows = transcript_rows(o.out);
  ASSERT_GT(rows.size(), 16u);
  EXPECT_EQ(rows[0], std::string(31, ' ') + "LOG FILE ANALYZER");
  EXPECT_EQ(rows[4], "");
  EXPECT_EQ(rows[7], std::string(26, ' ') + "BBS Station call:  N0CALL");
  EXPECT_EQ(rows[9], std::string(26, ' ') + "Log File Name:     LOG.KV");
  EXPECT_EQ(rows[11], std::string(20, ' ') + "Beginning Months Data Will Not Be Removed");
  EXPECT_EQ(rows[13], std::string(25, ' ') + "PRINTER OUTPUT NOT SUPPRESSED");
  EXPECT_EQ(rows[15], "");
  EXPECT_TRUE(contains(o.out, "DONE."));
  // With printing on, LPT1 gets the error-list heading even though this log holds no bad lines.
  EXPECT_TRUE(contains(dir.read("LPT1"), "LOG FILE ERRORS"));
  EXPECT_TRUE(dir.exists("TRAFFIC.806"));
}

// Any printer flag but zero suppresses the printer, a negative one too.
TEST(TrafficBinaryTest, ExistingSettingsNeedOnlyTheConfirmation) {
  for (const std::string& settings :
       {std::string(settings_no_printer), std::string("N0CALL\r\nLOG.KV\r\n 0 \r\n-1 \r\n")}) {
    SCOPED_TRACE(settings);
    TestDir dir;
    dir.write("TRAFFIC.DAT", settings);
    dir.write("LOG.KV", small_log());
    // The only answer needed is the empty confirmation.
    const Outcome o = run_traffic(dir, "\n");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_FALSE(dir.exists("LPT1"));
    EXPECT_TRUE(contains(o.out, "PRINTER OUTPUT SUPPRESSED"));
    EXPECT_TRUE(contains(o.out, "LOG FILE ERRORS"));
    EXPECT_TRUE(contains(o.out, "DONE."));
    EXPECT_EQ(dir.read("TRAFFIC.DAT"), settings);
  }
}

TEST(TrafficBinaryTest, DialogPathsRepeatTheirQuestions) {
  struct Case {
    const char* name;
    std::string answers;
    std::string shown;  // in the transcript: what the screen kept
    std::string settings_file;
  };
  // Each answer list is traced through the dialog. An "x" printer answer restarts it. An unquoted
  // comma is asked for again. "y" at the confirmation runs a second dialog, where "no" answers the
  // removal question and "Nope" the printer question. MISSING.KV fails to open, which brings the
  // dialog back for the default log.
  const Case cases[] = {
      {"printer answer not y or n", "K1AAA\n\nn\nx\nN0CALL\n\ny\nY\n\n", "WHAT?",
       "N0CALL\r\nLOG.KV\r\n-1 \r\n 1 \r\n"},
      {"comma in an answer", "a,b\nN0CALL\n\nn\nn\n\n", "BBS Station call:  N0CALL",
       "N0CALL\r\nLOG.KV\r\n 0 \r\n 0 \r\n"},
      {"change after y", "N0CALL\n\nn\nn\ny\nK1BBB\n\nno\nNope\n\n", "BBS Station call:  K1BBB",
       "K1BBB\r\nLOG.KV\r\n 0 \r\n 0 \r\n"},
      {"log not found", "N0CALL\nMISSING.KV\nn\nn\nN0CALL\n\nn\nn\n\n", "Log File Name:     LOG.KV",
       "N0CALL\r\nLOG.KV\r\n 0 \r\n 0 \r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestDir dir;
    dir.write("LOG.KV", small_log());
    const Outcome o = run_traffic(dir, c.answers);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(contains(o.out, c.shown));
    EXPECT_TRUE(contains(o.out, "DONE."));
    EXPECT_EQ(dir.read("TRAFFIC.DAT"), c.settings_file);
  }
}

TEST(TrafficBinaryTest, EndOfPipedAnswersEndsTheRun) {
  TestDir dir;  // no log: the dialog comes back and the answers run out
  // The settings are saved before the log fails to open. The second dialog then finds no answers,
  // which ends the run with status 1 and a message on standard error.
  const Outcome o = run_traffic(dir, "N0CALL\n\nn\nn\n");
  EXPECT_EQ(o.status, 1);
  EXPECT_TRUE(contains(o.out, "LOG FILE NOT FOUND.  START AGAIN."));
  EXPECT_FALSE(o.err.empty());
  EXPECT_EQ(dir.read("TRAFFIC.DAT"), "N0CALL\r\nLOG.KV\r\n 0 \r\n 0 \r\n");
}

TEST(TrafficBinaryTest, EmptyLogIsAnErrorStop) {
  // A log that is empty, or that starts with a Ctrl-Z, gives the same stop. The two answers are
  // the confirmation and the key press the stop asks for.
  for (const char* log : {"",
                          "\x1a"
                          "880601 0000 BEGIN\r\n"}) {
    TestDir dir;
    dir.write("TRAFFIC.DAT", settings_printer);
    dir.write("LOG.KV", log);
    const Outcome o = run_traffic(dir, "\n\n");
    EXPECT_NE(o.status, 0);
    EXPECT_TRUE(contains(o.out, "Input past end of file"));
    EXPECT_TRUE(contains(o.out, "Hit any key to return to system"));
    EXPECT_FALSE(contains(dir.read_or_empty("LPT1"), "LOG FILE ERRORS"));
    EXPECT_FALSE(contains(o.out, "DONE."));
  }
}

TEST(TrafficBinaryTest, RemovalTakesTheMonthOutOfTheLog) {
  TestDir dir;
  const std::string june =
      "880601 01243  3CONNECTED on 0 K0JF\r\n880601 01263  3DISCONNECTED on 0 K0JF\r\n";
  const std::string july = "880701 0000 BEGIN\r\n880702 0000 END\r\n";
  // The -1 asks for removal and the 1 suppresses the printer.
  dir.write("TRAFFIC.DAT", "N0CALL\r\nLOG.KV\r\n-1 \r\n 1 \r\n");
  dir.write("LOG.KV", june + july);
  const Outcome o = run_traffic(dir, "\n");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_TRUE(contains(o.out, "MODIFYING DATA FILES.  PLEASE WAIT."));
  EXPECT_TRUE(contains(o.out, "DONE."));
  // After removal, the backup holds the whole log, LOG.806 holds the June lines, and LOG.KV keeps
  // July onward.
  EXPECT_EQ(dir.read("LOG.BAK"), june + july);
  EXPECT_EQ(dir.read("LOG.806"), june);
  EXPECT_EQ(dir.read("LOG.KV"), july);
  EXPECT_TRUE(dir.exists("TRAFFIC.806"));

  // Next month, with the backup still there: the run stops before the
  // report and the log keeps every line.
  const Outcome again = run_traffic(dir, "\n\n");
  EXPECT_NE(again.status, 0);
  EXPECT_TRUE(contains(again.out, "File already exists"));
  EXPECT_TRUE(contains(again.out, "Hit any key to return to system"));
  EXPECT_FALSE(contains(again.out, "DONE."));
  EXPECT_EQ(dir.read("LOG.KV"), july);
  EXPECT_FALSE(dir.exists("TRAFFIC.807"));
}

// One line of every kind the log-error list knows, and the list they give.
struct BadLog {
  std::string log;
  std::vector<std::string> entries;  // printer lines, without CR LF
};

BadLog bad_log() {
  // Pads the message to 29 columns, so the log line always starts at column 30.
  auto at30 = [](std::string head, const std::string& line) {
    head.resize(29, ' ');
    return head + line;
  };
  BadLog b;
  std::vector<std::string> lines = {
      "880601 0000 BEGIN",
      "880601 0100 BEGIN",
      "880601 0050 END",
      "880601 0100 garbage",
      "880601 01011  1CONNECTED on 0 LONGCALL10",
  };
  for (int i = 6; i <= 18; ++i) {
    lines.push_back("880601 01021  1CONNECTED on 0 C" + std::to_string(i));
  }
  const std::vector<std::string> rest = {
      "880601 01031  1DISCONNECTED on 0 ABCDEFGHIJ",
      "880601 01031  1DISCONNECTED on 0 NOBODY",
      "880601 01041  1LINK FAILURE port 0 ABCDEFGHIJ",
      "880601 01041  1LINK FAILURE port 0 NOBODY2",
      "880601 01058   X        :R 1",
      "880601 01052   SYSOP    :X",
      "880701 0000 END",
  };
  lines.insert(lines.end(), rest.begin(), rest.end());
  for (const auto& l : lines) b.log += l + "\r\n";
  b.entries = {
      std::string(31, ' ') + "LOG FILE ERRORS",
      std::string(31, ' ') + "---------------",
      "",
      at30("TIMING ERROR IN LINE 3 ", lines[2]),
      at30("DATA CORRUPTED IN LINE 4 ", lines[3]),
      at30("CONN: INVALID CALLSIGN 5 ", lines[4]),
      "SIMULTANEOUS CHANNEL CONNECT OVER 12: ( 13 )",
      at30("DIS: CALLSIGN INVALID 19 ", lines[18]),
      at30("DISC W/O CONN IN LINE 20 ", lines[19]),
      "LNK FAIL: CALLSIGN INVALID 21 ",
      std::string(29, ' ') + lines[20],
      at30("LNKFL W/O CONN IN LINE 22 ", lines[21]),
      at30("TASKID 8 NOT FOUND 23 ", lines[22]),
      "FUNCTION ERROR IN LINE 24 WAS UNABLE TO DECODE=X",
  };
  return b;
}

TEST(TrafficBinaryTest, BadLinesListedOnThePrinter) {
  const BadLog b = bad_log();
  TestDir dir;
  dir.write("TRAFFIC.DAT", settings_printer);
  dir.write("LOG.KV", b.log);
  const Outcome o = run_traffic(dir, "\n");
  ASSERT_EQ(o.status, 0) << o.err;
  std::string expected;
  for (const auto& e : b.entries) expected += e + "\r\n";
  const std::string printed = dir.read("LPT1");
  EXPECT_EQ(printed.substr(0, expected.size()), expected);
  // The report's first page follows the list at once.
  EXPECT_EQ(printed.substr(expected.size(), 1), "\f");
  // The screen kept only the count's row, and that was wiped.
  EXPECT_FALSE(contains(o.out, "LOG FILE ERRORS"));
  EXPECT_FALSE(contains(o.out, "Reading line #"));
}

// A count of five digits and more is wiped as whole as a short one.
TEST(TrafficBinaryTest, LongLineCountIsWipedWhole) {
  // These counts run to three, five and six digits. Any row that, from column 30 on, holds only
  // digits and blanks would be a count left on the screen.
  for (const int lines : {120, 10'010, 123'450}) {
    SCOPED_TRACE(lines);
    std::string log;
    for (int i = 0; i < lines; ++i) log += "880601 0000 BEGIN\r\n";
    log += "880701 0000 END\r\n";
    TestDir dir;
    dir.write("TRAFFIC.DAT", settings_printer);
    dir.write("LOG.KV", log);
    const Outcome o = run_traffic(dir, "\n");
    ASSERT_EQ(o.status, 0) << o.err;
    for (const std::string& row : transcript_rows(o.out)) {
      const auto start = row.find_first_not_of(' ');
      const bool count_left = start != std::string::npos && start >= 29 &&
                              row.find_first_not_of("0123456789 ", start) == std::string::npos;
      EXPECT_FALSE(count_left) << '"' << row << '"';
    }
    EXPECT_TRUE(contains(o.out, "DONE."));
  }
}

TEST(TrafficBinaryTest, BadLinesListedOnTheScreen) {
  const BadLog b = bad_log();
  TestDir dir;
  dir.write("TRAFFIC.DAT", settings_no_printer);
  dir.write("LOG.KV", b.log);
  const Outcome o = run_traffic(dir, "\n");
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_FALSE(dir.exists("LPT1"));
  const std::vector<std::string> rows = transcript_rows(o.out);
  ASSERT_GE(rows.size(), b.entries.size());
  // The list starts the screen after its clear and runs on row by row.
  const auto first = std::find(rows.begin(), rows.end(), b.entries[0]);
  ASSERT_NE(first, rows.end());
  ASSERT_GE(static_cast<std::size_t>(rows.end() - first), b.entries.size());
  for (std::size_t i = 0; i < b.entries.size(); ++i) {
    std::string want = b.entries[i];
    // Trailing blanks are trimmed because the transcript rows carry none.
    want.erase(want.find_last_not_of(' ') + 1);
    EXPECT_EQ(first[static_cast<std::ptrdiff_t>(i)], want) << "entry " << i;
  }
}

// Everything a damaged log can hold: no crash, no sanitizer report, and the
// run reaches its end.
TEST(TrafficBinaryTest, RandomBytesRunToTheEnd) {
  // The fixed seed makes each round's bytes the same on every run. The alphabet includes NUL,
  // Ctrl-Z, ESC and bytes above 127.
  std::mt19937 random(20261212);
  std::string alphabet = "0123456789-: LCBEGINDSTRFAKPVviaxyz\x1a\n\r\xff\x80\x1b";
  alphabet += '\0';
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    std::string log = "880601 0000 BEGIN\r\n";
    // Fields out of every table's range, signs, and cut-off lines.
    for (const char* line : {
             "889999 99999  9CONNECTED on 9 K9OUT",
             "88-1-1 -1-1-  -CONNECTED on - K-MINUS",
             "889999 99999  9DISCONNECTED on 9 K9OUT",
             "88-1-1 -1-1-  -LINK FAILURE port - K-MINUS",
             "889999 99999   K9OUT    :F",
             "88-1-1 -1-1-   X:f",
             "889999 9999 END",
             "889999 9999 BEGIN",
             "88-1-1 -1-1 END",
             "880601 00001  1CONNECTED via",
             "880601 00001  1CONNECTED on 1 ",
             "880601 00001  1CONNECTED on 1",
             "880601 00001  1DISCONNECTED via X",
             "880601 00001  1LINK FAILURE",
             "880601 00001  1CONNECTED on 1 ABCDEFGHIJKLMNOPQRSTUVWXYZ via Z",
             "880601 0000",
             "8",
         }) {
      log += std::string(line) + "\r\n";
    }
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    for (int i = 0; i < 20000; ++i) {
      char c = alphabet[pick(random)];
      // Only round 3 keeps its Ctrl-Z bytes, so only that round's log is cut short.
      if (c == '\x1a' && round < 3) c = '\n';  // one round is cut by a Ctrl-Z
      log += c;
    }
    TestDir dir;
    // Odd rounds suppress the printer and even rounds print, so both output paths are covered.
    dir.write("TRAFFIC.DAT", round % 2 ? settings_no_printer : settings_printer);
    dir.write("LOG.KV", log);
    const Outcome o = run_traffic(dir, "\n");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(contains(o.out, "DONE."));
    EXPECT_EQ(o.err, "");
    // No ESC byte from the log may reach the transcript.
    EXPECT_EQ(o.out.find('\x1b'), std::string::npos);
  }
}

}  // namespace
}  // namespace traffic
