#include "traffic/text/plain_name.h"

#include <gtest/gtest.h>

#include <string>

namespace traffic {
namespace {

TEST(PlainName, AcceptsLettersDigitsAndTheNameMarksOnly) {
  EXPECT_TRUE(plain_name_chars("AZaz09!#$%&'()-@^_`{}~"));
  EXPECT_TRUE(plain_name_chars(""));
  for (int code = 0; code < 256; ++code) {
    const char c = static_cast<char>(code);
    const bool plain = std::isalnum(code) && code < 128;
    const bool mark = std::string("!#$%&'()-@^_`{}~").find(c) != std::string::npos;
    EXPECT_EQ(plain_name_char(c), plain || mark) << "code " << code;
  }
  // Each of these would leave the folder, name a device or split the name.
  for (const char* bad : {"8/0", "..2", "a\\b", "c:x", "x y", "a*b", "a?b", "a\"b", "a|b", "<x>"}) {
    EXPECT_FALSE(plain_name_chars(bad)) << bad;
  }
}

}  // namespace
}  // namespace traffic
