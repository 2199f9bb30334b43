/*
 * Tests the column-based line classifier and the month helpers it rests on. A table of hand-picked
 * lines checks which test decides when several could, a cut view checks that no byte past the view
 * is read, and the sixteen-byte colon search is checked against memchr at every place. A plain
 * restatement of the rule is then compared with classify over random lines built from the words,
 * and last the month of columns 3-4 and its wrap from December are checked.
 */
#include "traffic/log/log_line.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <utility>

namespace traffic {
namespace {

// One table row: a label for failures, the line, and the expected kind and colon place, which is 0
// for every kind but task_line.
struct Case {
  const char* name;
  std::string line;
  LineKind kind;
  int colon;
};

TEST(ClassifyTest, FirstMatchingColumnTestDecides) {
  // Colons count from 1: in "task line" the ":" sits at index 24, so 25 is expected. Rows with a
  // colon but a word in place ("link reset with colon", "ENDX:") show the word tests run before
  // the colon search, and has_at matches a prefix, so a longer word still counts.
  const Case cases[] = {
      {"connected", "880601 01243  3CONNECTED on 0 K0JF", LineKind::connected, 0},
      {"longer word in place", "880601 01243  3CONNECTEDX", LineKind::connected, 0},
      {"disconnected", "880601 01263  3DISCONNECTED on 0 K0JF", LineKind::disconnected, 0},
      {"link reset", "880601 01263  3LINK RESET on 0 K0JF", LineKind::link_reset, 0},
      {"link reset with colon", "880601 01263  3LINK RESET: K0JF", LineKind::link_reset, 0},
      {"link failure", "880601 01263  3LINK FAILURE on 0 K0JF", LineKind::link_failure, 0},
      {"begin", "880601 0126 BEGIN", LineKind::begin, 0},
      {"end", "880601 0126 END", LineKind::end, 0},
      {"end as part of a word", "880601 0126 ENDX:", LineKind::end, 0},
      {"connect request", "880601 01469  3CONNECT REQUEST to WA6DV", LineKind::connect_request, 0},
      {"connect request with colon", "880601 01469  3CONNECT REQUEST: WA6DV",
       LineKind::connect_request, 0},
      {"task line", "880601 01263   K0JF     :R 5659", LineKind::task_line, 25},
      {"first colon counts", "8:0601 01263   K0JF     :R", LineKind::task_line, 2},
      {"colon at the end", "880601 01263   K0JF:", LineKind::task_line, 20},
      // "L" wins over every event text.
      {"local connected", "880601 01502L 3CONNECTED on 0 K0JF", LineKind::local, 0},
      {"local only", "880601 0150 L", LineKind::local, 0},
      {"lower-case l is not local", "880601 0150 l 4Beacon sent", LineKind::corrupted, 0},
      // One column too far right is not the event.
      {"shifted connect with colon", "880601 01243  3 CONNECTED: K0JF", LineKind::task_line, 26},
      {"shifted connect", "880601 01243  3 CONNECTED on 0 K0JF", LineKind::corrupted, 0},
      {"cut short", "880601 01243  3CONNECTE", LineKind::corrupted, 0},
      {"case matters", "880601 01243  3Connected on 0", LineKind::corrupted, 0},
      {"begin one column left", "880601 0126BEGIN", LineKind::corrupted, 0},
      {"empty", "", LineKind::corrupted, 0},
      {"only a colon", ":", LineKind::task_line, 1},
  };
  // SCOPED_TRACE attaches the row's label, so a failing expectation names its case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LineClass got = classify(c.line);
    EXPECT_EQ(got.kind, c.kind);
    EXPECT_EQ(got.colon, c.colon);
  }
}

TEST(ClassifyTest, ReadsNothingBeyondTheLine) {
  // The event texts sit right at the end of a buffer: a view cut one byte
  // short must not see them.
  const std::string full = "880601 01243  3CONNECTED";
  // The buffer holds the whole word, so the cut view below still has the "D" right after its end
  // in memory; only the size check in has_at keeps it out.
  EXPECT_EQ(classify(std::string_view(full)).kind, LineKind::connected);
  EXPECT_EQ(classify(std::string_view(full).substr(0, full.size() - 1)).kind, LineKind::corrupted);
  // Cut, this view is sixteen bytes with the ":" in the byte just after it: one full chunk, no
  // tail, and the colon must not be found.
  const std::string colon = "880601 01243   X:";
  EXPECT_EQ(classify(std::string_view(colon).substr(0, colon.size() - 1)).kind,
            LineKind::corrupted);
}

// The sixteen-at-a-time search against memchr, with the colon at every
// place of every length up to a few chunks, and one just past the view.
TEST(ClassifyTest, FirstColonAgreesWithMemchr) {
  // Lengths up to 50 cover the byte-wise loop below sixteen, exact multiples of sixteen, and the
  // overlapping reread of the last sixteen bytes.
  for (std::size_t length = 0; length <= 50; ++length) {
    // The colon goes at every index up to two past the view's end, so at index `length` it lies in
    // real memory just beyond the view.
    for (std::size_t at = 0; at <= length + 1; ++at) {
      std::string bytes(length + 2, 'x');
      if (at < bytes.size()) bytes[at] = ':';
      // A second colon twenty places on checks that the first one wins when both are in reach. For
      // example, length 20 with a colon at 18: chunk 0-15 misses, the tail reads 4-19 shifted by
      // 12, bit 2 is set, giving 16 + 2 + 1 = 19.
      if (at + 20 < bytes.size()) bytes[at + 20] = ':';
      const std::string_view line(bytes.data(), length);
      const void* hit = length == 0 ? nullptr : std::memchr(line.data(), ':', length);
      const int expected = hit ? static_cast<int>(static_cast<const char*>(hit) - line.data()) + 1 : 0;
      ASSERT_EQ(first_colon(line), expected) << "length " << length << ", colon at " << at;
    }
  }
}

// The rule in its plainest form: each word in turn, then any colon.
LineClass classify_plainly(std::string_view line) {
  // Plain substring compare, with no first-letter table and no first-character shortcut, so it
  // cannot share a slip with has_at.
  const auto at = [&](std::size_t col, std::string_view word) {
    return line.size() >= col - 1 + word.size() && line.substr(col - 1, word.size()) == word;
  };
  if (line.size() >= 13 && line[12] == 'L') return {LineKind::local};
  if (at(16, "CONNECTED")) return {LineKind::connected};
  if (at(16, "DISCONNECTED")) return {LineKind::disconnected};
  if (at(16, "LINK RESET")) return {LineKind::link_reset};
  if (at(16, "LINK FAILURE")) return {LineKind::link_failure};
  if (at(13, "BEGIN")) return {LineKind::begin};
  if (at(13, "END")) return {LineKind::end};
  if (at(16, "CONNECT REQUEST")) return {LineKind::connect_request};
  const std::size_t colon = line.find(':');
  if (colon != std::string_view::npos) return {LineKind::task_line, static_cast<int>(colon) + 1};
  return {LineKind::corrupted};
}

// Lines put together from the words, their first letters and colons at
// columns 13 and 16 and around them, cut at every length.
TEST(ClassifyTest, AgreesWithThePlainRule) {
  // Whole words, their first letters alone, colons and a task-like fragment, so prefixes,
  // near-misses and colons fall on columns 13 and 16.
  const std::string_view pieces[] = {"CONNECTED", "DISCONNECTED", "LINK RESET", "LINK FAILURE",
                                     "BEGIN",     "END",          "CONNECT REQUEST", "L", "C",
                                     "D",         "E",            "B",  ":",  " W1AW :R", "x"};
  // A fixed seed, so a failing line comes back on every run.
  std::mt19937 rng(16);
  for (int round = 0; round < 20000; ++round) {
    // Eleven characters, so the character added next is column 12 and the first piece starts at
    // column 13.
    std::string line = "880601 0126";
    line += static_cast<char>(" 3L"[rng() % 3]);
    while (line.size() < 40) line += pieces[rng() % std::size(pieces)];
    // Cut to any length from 0 to 40, so the fixed start itself is cut as well and short lines are
    // tried.
    line.resize(rng() % 41);
    const LineClass got = classify(line), expected = classify_plainly(line);
    ASSERT_EQ(got.kind, expected.kind) << line;
    ASSERT_EQ(got.colon, expected.colon) << line;
  }
}

// "88 6" is not two digits and goes to field_number; "88" is too short and "88x5" is not a number,
// and both give 0. month_after(0) is 1 because only 12 wraps.
TEST(LineMonth, ReadsColumnsThreeAndFourAndTheMonthAfterWraps) {
  const std::pair<std::string_view, float> months[] = {
      {"880601 0001 x", 6},
      {"881231", 12},
      {"8801", 1},
      {"88 6", 6},  // not two digits: the text-to-number rule
      {"88", 0},
      {"88x5", 0},
  };
  for (const auto& [line, month] : months) EXPECT_EQ(line_month(line), month) << line;
  EXPECT_EQ(month_after(12), 1);
  EXPECT_EQ(month_after(6), 7);
  EXPECT_EQ(month_after(0), 1);
}

}  // namespace
}  // namespace traffic
