// The built program on a pseudo-terminal whose window changes size while
// the program waits for an answer.

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "platform/testing/program_run.h"
#include "platform/testing/pty_session.h"

namespace {

using platform::testing::contains;
using platform::testing::Session;
using platform::testing::TempFolder;

TEST(TerminalResizeTest, TooNarrowShowsANoticeAndWideningShowsTheSettingsWithoutAKey) {
  TempFolder dir;
  dir.write("TRAFFIC.DAT", "N0CALL\r\nLOG.KV\r\n 0 \r\n 0 \r\n");
  dir.write("LOG.KV", platform::testing::read_file(SAMPLE_LOG));
  Session s(
      [&dir](int fd) {
        if (::chdir(dir.path().c_str()) != 0) return 120;
        for (int to : {0, 1, 2}) ::dup2(fd, to);
        ::execl(TRAFFIC_BINARY, TRAFFIC_BINARY, static_cast<char*>(nullptr));
        return 121;
      },
      60, 20);
  ASSERT_TRUE(s.started());
  s.read_until("transcript.");  // the notice's last word
  ASSERT_TRUE(contains(s.output, "at least 80 columns")) << s.output;
  ASSERT_TRUE(contains(s.output, "has 60.")) << s.output;
  // Time to reach its question and draw all it would draw at this size.
  s.read_for(500);
  EXPECT_FALSE(contains(s.output, "Station call")) << s.output;

  const std::size_t before = s.output.size();
  s.resize(80, 25);
  s.read_until("DO YOU WISH TO CHANGE");
  const std::string after = s.output.substr(before);
  EXPECT_TRUE(contains(after, "BBS Station call:  N0CALL")) << after;
  EXPECT_TRUE(contains(after, "DO YOU WISH TO CHANGE")) << after;

  s.type("\r");
  s.read_until("DONE.");
  s.finish();
  ASSERT_TRUE(WIFEXITED(s.status));
  EXPECT_EQ(WEXITSTATUS(s.status), 0);
  EXPECT_TRUE(contains(s.output, "DONE."));
  EXPECT_TRUE(s.cooked());
}

}  // namespace
