/*
 * Checks that centre_column rounds exact halves to even and never goes below column 1, and that
 * write_centred pads a title to that column and ends the line with CR LF.
 */
#include "traffic/text/centre.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/byte_sink.h"

namespace traffic {
namespace {

TEST(Centre, StartColumnHalfToEven) {
  const std::pair<int, int> cases[] = {
      {0, 40},  {1, 40},             // 39.5 goes to the even 40
      {2, 39},  {3, 38},             // 38.5 -> 38
      {5, 38},                       // 37.5 -> 38
      {18, 31}, {19, 30},            // 30.5 -> 30
      {17, 32}, {31, 24}, {15, 32},  // the program's own titles
      {80, 1},  {81, 1},  {200, 1},
  };
  for (const auto& [length, column] : cases) EXPECT_EQ(centre_column(length), column) << length;
}

// For 77 characters, 40 - 38.5 = 1.5 rounds to 2, giving one blank. For 79, 0.5 is below 1, so the
// title starts at column 1. 70000 is capped before centring yet written whole, and an empty title
// leaves 39 blanks.
TEST(Centring, TitleLinesStartAtTheCentringColumn) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"User's Statistics", std::string(31, ' ') + "User's Statistics"},  // 31.5 goes to 32
      {std::string(77, 'T'), " " + std::string(77, 'T')},
      {std::string(79, 'T'), std::string(79, 'T')},
      {std::string(70000, 'T'), std::string(70000, 'T')},
      {"", std::string(39, ' ')},
  };
  for (const auto& [title, line] : cases) {
    platform::StringSink bytes;
    FileOutput out(bytes);
    write_centred(out, title);
    EXPECT_EQ(bytes.data(), line + "\r\n") << title.size();
  }
}

}  // namespace
}  // namespace traffic
