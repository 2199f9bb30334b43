// The journal's text: every name comes back as it was written, and a text
// cut short by a crash reads as what was on the disk before the cut.
#include "traffic/prune/removal_journal.h"

#include <gtest/gtest.h>

#include <string>

namespace traffic {
namespace {

TEST(RemovalJournal, NamesComeBackAsWritten) {
  const char* const names[] = {
      "LOG.KV", "bbs/LOG.KV", "/var/bbs/log file.txt", "a%b", "line\nend\r", "100%25", "\x7f\x01"};
  for (const char* name : names) {
    for (const bool swapping : {false, true}) {
      const JournalEntry entry{name, "LOG.806", swapping};
      const auto back = parse_journal(journal_text(entry));
      ASSERT_TRUE(back) << name;
      EXPECT_EQ(back->log_name, name);
      EXPECT_EQ(back->archive_name, "LOG.806");
      EXPECT_EQ(back->swapping, swapping);
    }
  }
}

TEST(RemovalJournal, TextsThatAreNoJournalOrCutShort) {
  const std::string whole = journal_text({"LOG.KV", "LOG.806", false});
  struct Case {
    std::string text;
    bool reads;
    bool swapping = false;
  };
  const Case cases[] = {
      {whole + "swap\n", true, true},
      // The record is written in one go before the step it announces: cut
      // short, that step never came.
      {whole + "sw", true, false},
      {whole + "swap", true, false},
      {whole + "swat\n", false},
      {whole + "swap\nswap\n", false},
      {"", false},
      {whole.substr(0, whole.size() - 1), false},
      {"traffic removal journal\nlog \narchive LOG.806\n", false},
      {"traffic removal journal\nlog LOG.KV\narchive LOG.806%4\n", false},
      {"traffic removal journal\narchive LOG.806\nlog LOG.KV\n", false},
      {std::string(whole.size(), '\0'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    const auto entry = parse_journal(c.text);
    ASSERT_EQ(entry.has_value(), c.reads);
    if (entry) {
      EXPECT_EQ(entry->swapping, c.swapping);
    }
  }
}

}  // namespace
}  // namespace traffic
