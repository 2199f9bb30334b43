/*
 * Table tests for the conversion: each case feeds a state file as bytes with a state name and an
 * address and compares the lookup lines. Default addresses and right alignment are checked on
 * their own.
 */
#include "vuvodad/conversion.h"

#include <gtest/gtest.h>

#include <string>

namespace vuvodad {
namespace {

TEST(Conversion, StateFilesBecomeLookupLines) {
  using namespace std::string_literals;
  struct Case {
    const char* what;
    std::string state_name;
    std::string file;
    std::string address;
    std::string lookup;
  };
  // The first line is the state's own name, so this file yields two entries, not three.
  const std::string al_file = "AL\r\nALPHA\r\nBRAVO-12\r\n";
  // Worked example: ALPHA has five bytes, so four blanks bring it to nine columns, then one blank
  // and .AL.USA.NA. An empty entry gives ten blanks before the address.
  const Case cases[] = {
      {"the state's own line is no entry", "AL", al_file, ".AL.USA.NA",
       "    ALPHA .AL.USA.NA\r\n BRAVO-12 .AL.USA.NA\r\n"},
      {"an address of the operator's", "AL", al_file, ".AL.SE.USA.NA",
       "    ALPHA .AL.SE.USA.NA\r\n BRAVO-12 .AL.SE.USA.NA\r\n"},
      {"an empty address", "AL", "ALPHA\r\n", "", "    ALPHA \r\n"},
      {"entry cut to 9 columns", "AL", "ABCDEFGHIJKL\r\n", ".AL.USA.NA",
       "ABCDEFGHI .AL.USA.NA\r\n"},
      {"last line equal to the state name gives an empty entry", "AL", "ALPHA\r\nAL\r\n",
       ".AL.USA.NA", "    ALPHA .AL.USA.NA\r\n          .AL.USA.NA\r\n"},
      {"state name as the last line without a line end", "AL", "ALPHA\r\nAL", ".AL.USA.NA",
       "    ALPHA .AL.USA.NA\r\n          .AL.USA.NA\r\n"},
      {"an empty line is an empty entry", "AL", "ALPHA\r\n\r\nBRAVO\r\n", ".AL.USA.NA",
       "    ALPHA .AL.USA.NA\r\n          .AL.USA.NA\r\n    BRAVO .AL.USA.NA\r\n"},
      {"only one line is skipped for the state name", "AL", "AL\r\nAL\r\nX\r\n", ".AL.USA.NA",
       "       AL .AL.USA.NA\r\n        X .AL.USA.NA\r\n"},
      {"the comparison is case-sensitive", "AL", "al\r\n", ".AL.USA.NA",
       "       al .AL.USA.NA\r\n"},
      {"a name longer than an entry never matches one", "CALIFORNIA", "CALIFORNIA\r\nLA\r\n",
       ".CA.USA.NA", "CALIFORNI .CA.USA.NA\r\n       LA .CA.USA.NA\r\n"},
      {"a state with an extension", "NY.OLD", "NY.OLD\r\nALBANY\r\n", ".NY.USA.NA",
       "   ALBANY .NY.USA.NA\r\n"},
      {"address cut to 20", "AL", "ALPHA\r\n", ".AL.SE.USA.NA.12345678",
       "    ALPHA .AL.SE.USA.NA.123456\r\n"},
      {"state name compared after its cut to 14", "ABCDEFGHIJKLMNOP", "ABCDEFGHI\r\n", ".AB.USA.NA",
       "ABCDEFGHI .AB.USA.NA\r\n"},
      {"an empty file gives nothing", "AL", "", ".AL.USA.NA", ""},
      {"Ctrl-Z ends the entries", "AL",
       "ALPHA\r\n\x1a"
       "BRAVO\r\n",
       ".AL.USA.NA", "    ALPHA .AL.USA.NA\r\n"},
      {"entries with odd bytes pass through", "AL", "A\0B\xfe\r\n"s, "x", "     A\0B\xfe x\r\n"s},
  };
  // The case text is streamed so that a failure names its case.
  for (const Case& c : cases) {
    EXPECT_EQ(convert_state_bytes(c.file, c.state_name, c.address), c.lookup) << c.what;
  }
}

TEST(Conversion, DefaultAddressFromTheStateCode) {
  // Only the first two bytes of the name count: NY.OLD gives NY, a one-letter name gives one
  // letter, and an empty name leaves two dots in a row.
  const std::pair<const char*, const char*> cases[] = {
      {"AL", ".AL.USA.NA"},
      {"NY.OLD", ".NY.USA.NA"},
      {"T", ".T.USA.NA"},
      {"", "..USA.NA"},
  };
  for (const auto& [name, address] : cases) EXPECT_EQ(default_address(name), address) << name;
}

TEST(Conversion, RightAlignedKeepsLongTextsWhole) {
  // AL in width 5 gets three blanks, TEXAS fits exactly, and NY.OLD at six bytes is kept whole
  // rather than cut.
  EXPECT_EQ(right_aligned("AL", 5), "   AL");
  EXPECT_EQ(right_aligned("TEXAS", 5), "TEXAS");
  EXPECT_EQ(right_aligned("NY.OLD", 5), "NY.OLD");
  EXPECT_EQ(right_aligned("", 3), "   ");
}

}  // namespace
}  // namespace vuvodad
