/*
 * Drives run_log_pass over in-memory lines wrapped by ClassifiedLines, with a Recorder that notes
 * each handler call, and checks what the pass leaves in the stats, the error list, the printer and
 * the screen. Pass builds one PassContext from a TrafficStats, a screen, a printer sink and an
 * ErrorList, and its flag sends the list to the screen or to the printer. The tests cover the
 * first line fixing the period, dispatch of each kind, corrupted and timing entries, the stamp
 * compare against the text rule, the stop at the following month, the heading and row-25 count on
 * both outputs, an error stop and an empty log.
 */
#include "traffic/log/log_pass.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/byte_sink.h"
#include "platform/screen.h"
#include "traffic/text/text_output.h"

namespace traffic {
namespace {

// The line source that ClassifiedLines wraps. next_line uses at(), so reading past the end throws,
// and taken() lets a test see that the pass stopped reading at a month's first line.
class VectorSource {
 public:
  explicit VectorSource(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  bool at_end() const { return next_ == lines_.size(); }
  std::string_view next_line() { return lines_.at(next_++); }
  std::size_t taken() const { return next_; }

 private:
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
};

// One handler call with the lines_read it was given; colon stays 0 except for task lines. The
// defaulted == lets whole call lists be compared.
struct Call {
  std::string handler;
  float lines_read;
  int colon;
  bool operator==(const Call&) const = default;
};

// Provides every handler run_log_pass calls and notes only the call's name and numbers, never the
// line text.
struct Recorder {
  std::vector<Call> calls;
  void on_connected(std::string_view, float n) { calls.push_back({"connected", n, 0}); }
  void on_disconnected(std::string_view, float n) { calls.push_back({"disconnected", n, 0}); }
  void on_link_failure(std::string_view, float n) { calls.push_back({"link_failure", n, 0}); }
  void on_begin(std::string_view, float n) { calls.push_back({"begin", n, 0}); }
  void on_end(std::string_view, float n) { calls.push_back({"end", n, 0}); }
  void on_connect_request(std::string_view, float n) { calls.push_back({"connect_request", n, 0}); }
  void on_task_line(std::string_view, float n, int colon) {
    calls.push_back({"task_line", n, colon});
  }
};

// One run of the pass with the list on the printer or the screen.
struct Pass {
  // Members are built in declaration order, so stats, screen, the outputs and errors all exist
  // before ctx takes references to them; ctx must stay declared after them. The lambda runs when
  // the pass gives the view a chance to redraw, and it copies the count columns of row 25 at that
  // moment.
  explicit Pass(bool suppress)
      : screen_out(screen),
        printer_out(printer),
        errors(screen, suppress ? static_cast<TextOutput&>(screen_out) : printer_out),
        ctx{stats,
            screen,
            errors,
            suppress,
            [this] {
              ++ticks;
              counts_at_ticks.push_back(screen.row_text(25).substr(44, 6));
            },
            {}} {
    // The pen the pass starts with; the heading and count checks below expect colour 10.
    screen.set_colour(10);
  }
  // The source outlives the pass only within this call; taken is read before it goes.
  void run(std::vector<std::string> lines) {
    VectorSource source(std::move(lines));
    ClassifiedLines classified(source);
    end = run_log_pass(classified, handlers, ctx);
    taken = source.taken();
  }
  // The printer receives the heading before any entry, so this is meaningful only for a Pass built
  // with false.
  std::string printed_after_heading() const { return printer.data().substr(heading().size()); }
  // Thirty-one blanks set the title in from the left, lines end in CR LF, and an empty line
  // follows the rule.
  static std::string heading() {
    return std::string(31, ' ') + "LOG FILE ERRORS\r\n" + std::string(31, ' ') +
           "---------------\r\n\r\n";
  }

  TrafficStats stats;
  platform::Screen screen;
  platform::StringSink printer;
  ScreenOutput screen_out;
  PrinterOutput printer_out;
  ErrorList errors;
  int ticks = 0;
  std::vector<std::string> counts_at_ticks;  // row 25 as the view would draw it
  PassContext ctx;
  Recorder handlers;
  std::size_t taken = 0;
  PassEnd end;
};

std::string blanks_to_col30(std::string_view before) {
  return std::string(29 - before.size(), ' ');
}

TEST(LogPassTest, FirstLineFixesThePeriodAndIsNotDispatched) {
  Pass p(false);
  p.run({"880615 1200  3CONNECTED on 0 K0JF", "880615 12012   K0JF     :R 1"});
  EXPECT_EQ(p.stats.first_stamp, "880615 1200");
  EXPECT_EQ(p.stats.last_stamp, "880615 1201");
  EXPECT_EQ(p.stats.year_text, "88");
  EXPECT_EQ(p.stats.report_month, 6.0f);
  EXPECT_EQ(p.stats.table_month, 6.0f);
  EXPECT_EQ(p.stats.lines_read, 2.0f);
  EXPECT_EQ(p.handlers.calls, (std::vector<Call>{{"task_line", 2, 25}}));
}

// The LINK RESET line (5) and the line with "L" in column 13 (7) count but call nothing; the last
// line has its word one column too far right and no colon, so it is corrupted.
TEST(LogPassTest, EveryKindReachesItsHandlerInOrder) {
  Pass p(false);
  p.run({
      "880601 0000 BEGIN",
      "880601 01243  3CONNECTED on 0 K0JF",
      "880601 01263   K0JF     :R 5659",
      "880601 01263  3DISCONNECTED on 0 K0JF",
      "880601 01270  3LINK RESET: K0JF",
      "880601 01271  3LINK FAILURE port 1 KC1PV",
      "880601 01502L 4Beacon: sent",
      "880601 0160 END",
      "880601 0170 BEGIN",
      "880601 01809  3CONNECT REQUEST to WA6DV",
      "880601 01810  3 CONNECTED on 0 K0JF",
  });
  const std::vector<Call> expected = {
      {"connected", 2, 0}, {"task_line", 3, 25}, {"disconnected", 4, 0},     {"link_failure", 6, 0},
      {"end", 8, 0},       {"begin", 9, 0},      {"connect_request", 10, 0},
  };
  EXPECT_EQ(p.handlers.calls, expected);
  const std::string corrupt = "880601 01810  3 CONNECTED on 0 K0JF";
  EXPECT_EQ(p.printed_after_heading(), "DATA CORRUPTED IN LINE 11 " +
                                           blanks_to_col30("DATA CORRUPTED IN LINE 11 ") + corrupt +
                                           "\r\n");
}

// With the list on the screen, the heading takes rows 1-3, so the first entry lands on row 4, in
// colour 14.
TEST(LogPassTest, CorruptedLineClosesAllChannelsInYellow) {
  Pass p(true);
  p.stats.open_channels = 3;
  p.run({"880601 0000 BEGIN", "garbage"});
  EXPECT_EQ(p.stats.open_channels, 0.0f);
  // Heading rows 1-3, then the entry on row 4 in yellow.
  EXPECT_EQ(p.screen.row_text(4).substr(0, 25), "DATA CORRUPTED IN LINE 2 ");
  EXPECT_EQ(p.screen.at(4, 1).colour, 14);
}

TEST(LogPassTest, TimingCheckReportsAndStillProcesses) {
  Pass p(false);
  p.run({
      "880601 1200 BEGIN",
      "880601 11593  3CONNECTED on 0 K0JF",  // earlier: reported, still dispatched
      "880601 11593  3CONNECTED on 0 K0JG",  // equal: fine
      "880601 115",                          // a beginning of the stamp is lower
      "880601 1159 END",                     // after the short stamp: fine
  });
  EXPECT_EQ(p.handlers.calls,
            (std::vector<Call>{{"connected", 2, 0}, {"connected", 3, 0}, {"end", 5, 0}}));
  const std::string l2 = "880601 11593  3CONNECTED on 0 K0JF";
  const std::string l4 = "880601 115";
  EXPECT_EQ(p.printed_after_heading(),
            "TIMING ERROR IN LINE 2 " + blanks_to_col30("TIMING ERROR IN LINE 2 ") + l2 + "\r\n" +
                "TIMING ERROR IN LINE 4 " + blanks_to_col30("TIMING ERROR IN LINE 4 ") + l4 +
                "\r\n" + "DATA CORRUPTED IN LINE 4 " +
                blanks_to_col30("DATA CORRUPTED IN LINE 4 ") + l4 + "\r\n");
  EXPECT_EQ(p.stats.last_stamp, "880601 1159");
}

// The timing test's word-wise compare must order stamps exactly as the
// byte-wise text rule does, high bytes and short stamps included.
TEST(LogPassTest, StampOrderIsTheTextOrder) {
  using namespace std::string_literals;
  // Pairs that are equal, differ at several places, lack the blank, are shorter or empty, carry
  // bytes above 0x7F, or hold a NUL kept in place by the s suffix. Only the sign of each result is
  // compared, in both orders.
  const std::pair<std::string, std::string> pairs[] = {
      {"880601 1200", "880601 1200"},
      {"880601 1159", "880601 1200"},
      {"880601 1201", "880601 1200"},
      {"780601 1200", "880601 1200"},
      {"880602 1200", "880601 1200"},
      {"8806011200", "880601 1200"},
      {"880601 120", "880601 1200"},
      {"", "880601 1200"},
      {"880601 12\xff"
       "0",
       "880601 1290"},
      {"\x80"
       "80601 1200",
       "880601 1200"},
      {"8806\xe9"
       "1 1200",
       "880601 1200"},
      {"880601 1200"s,
       "880601 12\0"
       "0"s},
  };
  const auto sign = [](int v) { return (v > 0) - (v < 0); };
  for (const auto& [a, b] : pairs) {
    EXPECT_EQ(sign(compare_stamp(a, b)), sign(compare_text(a, b))) << a << " | " << b;
    EXPECT_EQ(sign(compare_stamp(b, a)), sign(compare_text(b, a))) << b << " | " << a;
  }
}

// The order of each line's stamp against the one kept, worked out with the
// full-stamp shortcut, against the plain rule: the first line's stamp is
// kept, then that of each line whose stamp compares unequal to it.
TEST(LogPassTest, StampOrdersAgreeWithThePlainRule) {
  // LineFacts works out each line's order against the stamp it keeps, and it is checked against
  // the plain rule traced below.
  std::mt19937 rng(11);
  for (int round = 0; round < 200; ++round) {
    LineFacts facts;
    std::string kept;
    bool started = false;
    for (int i = 0; i < 200; ++i) {
      // Few characters, so that equal stamps are common; some lines short.
      std::string line;
      // One line in four is 0 to 12 characters long, so stamps shorter than eleven characters come
      // up often.
      const std::size_t length = rng() % 4 == 0 ? rng() % 13 : 11 + rng() % 20;
      // The stamp columns draw from five characters, one of them a high byte, and later columns
      // draw from the first four only.
      for (std::size_t k = 0; k < length; ++k) line += " 019\xe9"[rng() % (k < 11 ? 5 : 4)];
      const std::string stamp = line.substr(0, 11);
      // The first line has order 0; after that the kept stamp changes only when the new one
      // differs, which is what makes a short or equal stamp matter.
      const int expected = started ? compare_text(stamp, kept) : 0;
      if (!started || expected != 0) kept = stamp;
      started = true;
      const auto sign = [](int v) { return (v > 0) - (v < 0); };
      ASSERT_EQ(sign(facts(line).order), sign(expected)) << "round " << round << ", line " << i;
    }
  }
}

TEST(LogPassTest, EmptyLineIsLateAndCorruptAndResetsTheStamp) {
  Pass p(false);
  p.stats.open_channels = 2;
  p.run({"880601 1200 BEGIN", "", "870101 0000 END"});
  EXPECT_EQ(p.printed_after_heading(), "TIMING ERROR IN LINE 2 " +
                                           blanks_to_col30("TIMING ERROR IN LINE 2 ") + "\r\n" +
                                           "DATA CORRUPTED IN LINE 2 " +
                                           blanks_to_col30("DATA CORRUPTED IN LINE 2 ") + "\r\n");
  EXPECT_EQ(p.stats.open_channels, 0.0f);
  // Line 3 is stamped far earlier but follows an empty stamp.
  EXPECT_EQ(p.handlers.calls, (std::vector<Call>{{"end", 3, 0}}));
}

// The local and LINK RESET lines still set the kept stamp, so each END after them at an earlier
// time is reported as late, while the END lines are still dispatched.
TEST(LogPassTest, IgnoredLinesStillCountAndBecomeTheStamp) {
  Pass p(false);
  p.run({"880601 1200 BEGIN", "880601 13002L 4Beacon: sent", "880601 1250 END",
         "880601 14002  3LINK RESET: X", "880601 1350 END"});
  EXPECT_EQ(p.stats.lines_read, 5.0f);
  EXPECT_EQ(p.handlers.calls, (std::vector<Call>{{"end", 3, 0}, {"end", 5, 0}}));
  EXPECT_NE(p.printer.data().find("TIMING ERROR IN LINE 3 "), std::string::npos);
  EXPECT_NE(p.printer.data().find("TIMING ERROR IN LINE 5 "), std::string::npos);
}

// One case of where the pass stops, with what it leaves behind and the PassEnd it returns.
struct MonthCase {
  const char* name;
  std::vector<std::string> lines;
  float lines_read;        // when the pass ended
  std::size_t dispatched;  // lines handed on
  std::string last_stamp;
  PassEnd end;  // the month's lines, and whether the next month ended them
};

TEST(LogPassTest, PassEndsAtTheFirstLineOfTheFollowingMonth) {
  const MonthCase cases[] = {
      {"next month at once",
       {"880615 1200 BEGIN", "880701 0000 END", "880615 1300 END"},
       2,
       0,
       "880615 1200",
       {1, true}},
      {"december to january",
       {"881201 0000 BEGIN", "881231 2359 END", "890101 0000 END", "890101 0001 END"},
       3,
       1,
       "881231 2359",
       {2, true}},
      {"next-but-one and earlier months go on",
       {"880601 0000 BEGIN", "880801 0000 END", "880602 0000 END", "880501 0000 END",
        "880701 0000 END", "880702 0000 END"},
       5,
       3,
       "880501 0000",
       {4, true}},
      {"end of log", {"880601 0000 BEGIN", "880602 0000 END"}, 2, 1, "880602 0000", {2, false}},
      {"a log of one line", {"880601 0000 BEGIN"}, 1, 0, "880601 0000", {1, false}},
      {"month without a number ends at month 1",
       {"88xx01 0000 BEGIN", "880601 0000 END", "880101 0000 END"},
       3,
       1,
       "880601 0000",
       {2, true}},
  };
  // taken equals lines_read, so the pass reads nothing past the line that stops it.
  for (const MonthCase& c : cases) {
    SCOPED_TRACE(c.name);
    Pass p(false);
    p.run(c.lines);
    EXPECT_EQ(p.stats.lines_read, c.lines_read);
    EXPECT_EQ(p.handlers.calls.size(), c.dispatched);
    EXPECT_EQ(p.stats.last_stamp, c.last_stamp);
    EXPECT_EQ(p.taken, static_cast<std::size_t>(c.lines_read));
    EXPECT_EQ(p.end.month_lines, c.end.month_lines);
    EXPECT_EQ(p.end.following_month, c.end.following_month);
  }
}

// The stopping line is timed before the month test, so an earlier stopping line is still reported.
// It is neither dispatched nor kept as the stamp.
TEST(LogPassTest, TheEndingLineHasItsTimingTest) {
  Pass p(false);
  p.run({"880630 1200 BEGIN", "880701 0000 END"});
  EXPECT_EQ(p.printed_after_heading(), "");
  Pass q(false);
  q.run({"880615 1200 BEGIN", "870701 0000 END"});
  EXPECT_EQ(q.stats.lines_read, 2.0f);
  EXPECT_NE(q.printed_after_heading().find("TIMING ERROR IN LINE 2 "), std::string::npos);
  EXPECT_EQ(q.stats.last_stamp, "880615 1200");
}

// A BEGIN line and then END lines one minute later, so no timing or corrupted entry is written and
// only the count and the heading show.
std::vector<std::string> numbered_log(int n) {
  std::vector<std::string> lines{"880601 0000 BEGIN"};
  for (int i = 2; i <= n; ++i) lines.push_back("880601 0001 END");
  return lines;
}

// With the list on the printer, the screen keeps its settings text. The pass writes only the label
// on row 25, columns 30-43, and leaves the cursor at column 44 with the whole screen scrolling.
TEST(LogPassTest, HeadingOnThePrinterLeavesTheSettingsScreen) {
  Pass p(false);
  p.screen.locate(5, 27);
  p.screen.write("BBS Station call:  N0CALL");
  p.screen.locate(17, 1);
  p.run(numbered_log(1));
  EXPECT_EQ(p.printer.data(), Pass::heading());
  EXPECT_EQ(p.screen.row_text(5).substr(26, 25), "BBS Station call:  N0CALL");
  EXPECT_EQ(p.screen.row_text(25).substr(29, 14), "Reading line #");
  EXPECT_EQ(p.screen.at(25, 30).colour, 10);
  EXPECT_EQ(p.screen.row(), 25);
  EXPECT_EQ(p.screen.col(), 44);
  EXPECT_EQ(p.screen.scroll_region(), platform::ScrollRegion::whole);
}

// With the list on the screen, the settings text is cleared, the heading fills rows 1-3, and the
// cursor waits at row 4, column 1, for the first entry.
TEST(LogPassTest, HeadingOnTheScreenClearsItFirst) {
  Pass p(true);
  p.screen.locate(5, 27);
  p.screen.write("BBS Station call:  N0CALL");
  p.run(numbered_log(1));
  EXPECT_EQ(p.printer.data(), "");
  EXPECT_EQ(p.screen.row_text(1), std::string(31, ' ') + "LOG FILE ERRORS" + std::string(34, ' '));
  EXPECT_EQ(p.screen.row_text(2), std::string(31, ' ') + "---------------" + std::string(34, ' '));
  EXPECT_EQ(p.screen.row_text(3), std::string(80, ' '));
  EXPECT_EQ(p.screen.row_text(5), std::string(80, ' '));
  EXPECT_EQ(p.screen.row_text(25).substr(29, 14), "Reading line #");
  EXPECT_EQ(p.screen.at(1, 32).colour, 10);
  EXPECT_EQ(p.screen.row(), 4);
  EXPECT_EQ(p.screen.col(), 1);
}

// The count is written only on every tenth line. Nine lines leave it blank, and 25 lines show 20.
// Where the cursor ends depends on which output the list uses.
TEST(LogPassTest, ProgressCountEveryTenthLineOnRow25) {
  for (bool suppress : {false, true}) {
    SCOPED_TRACE(suppress ? "list on screen" : "list on printer");
    Pass p(suppress);
    p.run(numbered_log(9));
    EXPECT_EQ(p.ticks, 0);
    EXPECT_EQ(p.screen.row_text(25).substr(44, 5), "     ");

    Pass q(suppress);
    q.run(numbered_log(25));
    EXPECT_EQ(q.screen.row_text(25).substr(29, 20), "Reading line #  20  ");
    EXPECT_EQ(q.screen.at(25, 46).colour, 10);
    if (suppress) {
      EXPECT_EQ(q.screen.row(), 4);  // the list goes on below the heading
      EXPECT_EQ(q.screen.col(), 1);
    } else {
      EXPECT_EQ(q.screen.row(), 25);  // after the count
      EXPECT_EQ(q.screen.col(), 49);
    }

    // The view is given its chance to redraw now and then in a long pass.
    Pass r(suppress);
    // Two ticks in 2009 lines, and each copy shows row 25 already holding that count when the
    // callback runs.
    r.run(numbered_log(2009));
    EXPECT_EQ(r.ticks, 2);
    EXPECT_EQ(r.counts_at_ticks, (std::vector<std::string>{" 1000 ", " 2000 "}));
    EXPECT_EQ(r.screen.row_text(25).substr(29, 20), "Reading line #  2000");
  }
}

// A pass that stops on an error leaves the count of the last tenth line
// before it, the cursor and the pen as every line left them.
TEST(LogPassTest, ProgressCountStandsWhenThePassStopsOnAnError) {
  struct StopsAt25 : Recorder {
    void on_end(std::string_view, float n) {
      if (n == 25) error_stop("stopped");
    }
  };
  for (bool suppress : {false, true}) {
    SCOPED_TRACE(suppress ? "list on screen" : "list on printer");
    Pass p(suppress);
    VectorSource source(numbered_log(30));
    ClassifiedLines classified(source);
    StopsAt25 handlers;
    // The ErrorStop passes out of run_log_pass unchanged. The pen left set is the timing colour
    // each line sets before its timing check.
    EXPECT_THROW(run_log_pass(classified, handlers, p.ctx), ErrorStop);
    EXPECT_EQ(p.screen.row_text(25).substr(29, 20), "Reading line #  20  ");
    EXPECT_EQ(p.screen.at(25, 46).colour, 10);
    EXPECT_EQ(p.screen.colour(), 13);
    EXPECT_EQ(p.screen.row(), suppress ? 4 : 25);
    EXPECT_EQ(p.screen.col(), suppress ? 1 : 49);
  }
}

// Thirty-nine corrupted lines overflow rows 4-24. The list scrolls without touching the count on
// row 25, the newest entry ends on row 23 with the cursor on blank row 24, and the whole screen
// scrolls again afterwards.
TEST(LogPassTest, ListScrollsAboveTheCountOnTheScreen) {
  Pass p(true);
  std::vector<std::string> lines{"880601 0000 BEGIN"};
  for (int i = 2; i <= 40; ++i) lines.push_back("880601 0000 bad");
  p.run(lines);
  EXPECT_EQ(p.screen.row_text(25).substr(29, 20), "Reading line #  40  ");
  EXPECT_EQ(p.screen.row(), 24);
  EXPECT_EQ(p.screen.row_text(23).substr(0, 26), "DATA CORRUPTED IN LINE 40 ");
  EXPECT_EQ(p.screen.row_text(24), std::string(80, ' '));
  EXPECT_EQ(p.screen.scroll_region(), platform::ScrollRegion::whole);
}

// The pass stops before the heading is written, so neither the printer nor row 25 gets anything.
TEST(LogPassTest, EmptyLogStopsWithoutHeading) {
  Pass p(false);
  try {
    p.run({});
    FAIL() << "an empty log must stop the run";
  } catch (const ErrorStop& e) {
    EXPECT_STREQ(e.what(), "Input past end of file");
  }
  EXPECT_EQ(p.printer.data(), "");
  EXPECT_EQ(p.screen.row_text(25), std::string(80, ' '));
}

}  // namespace
}  // namespace traffic
