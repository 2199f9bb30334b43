/*
 * Tests TextReader on a table of byte inputs, each read twice: through a MemorySource and through
 * DripSource, which hands out one byte per read, so every line end and Ctrl-Z falls on a refill.
 * all_lines checks at_end before each read_line, the way a caller would loop. The other tests
 * check repeated reads at the end and a line much longer than the 16384-byte buffer.
 */
#include "vuvodad/text_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vuvodad {
namespace {

// Hands out one byte per read, so every line end and Ctrl-Z meets a
// buffer boundary.
class DripSource final : public ByteSource {
 public:
  explicit DripSource(std::string_view bytes) : rest_(bytes) {}
  // A zero size gets 0 back, the same as the end of the bytes, so the reader never sees a byte
  // count larger than it asked for.
  std::size_t read(char* buffer, std::size_t size) override {
    if (rest_.empty() || size == 0) return 0;
    buffer[0] = rest_.front();
    rest_.remove_prefix(1);
    return 1;
  }

 private:
  std::string_view rest_;
};

// Because at_end is checked before each read, a final line end or a Ctrl-Z after the last line
// adds no extra empty line; "AB\r\n" gives {"AB"}, not {"AB", ""}.
std::vector<std::string> all_lines(ByteSource& source, std::size_t max_length) {
  TextReader reader(source);
  std::vector<std::string> lines;
  while (!reader.at_end()) lines.push_back(reader.read_line(max_length));
  return lines;
}

struct Case {
  const char* what;
  std::string bytes;
  std::size_t max_length;
  std::vector<std::string> lines;
};

TEST(TextReader, LinesEndsCutsAndCtrlZ) {
  using namespace std::string_literals;
  const Case cases[] = {
      {"CR LF lines", "AB\r\nCD\r\n", 9, {"AB", "CD"}},
      {"last line without a line end", "AB\r\nCD", 9, {"AB", "CD"}},
      {"lone LF ends a line", "AB\nCD\n", 9, {"AB", "CD"}},
      {"lone CR ends a line", "AB\rCD", 9, {"AB", "CD"}},
      {"LF CR is two line ends", "AB\n\rCD", 9, {"AB", "", "CD"}},
      {"empty lines", "\r\n\r\n", 9, {"", ""}},
      {"long line cut, rest skipped", "ABCDEFGHIJKL\r\nX\r\n", 9, {"ABCDEFGHI", "X"}},
      {"line of exactly the field length", "ABCDEFGHI\r\n", 9, {"ABCDEFGHI"}},
      {"Ctrl-Z inside a line ends the file",
       "AB\x1a"
       "CD\r\nEF\r\n",
       9,
       {"AB"}},
      {"Ctrl-Z in the skipped rest ends the file", "ABCDEFGHIJKL\x1a\r\nMORE", 9, {"ABCDEFGHI"}},
      {"Ctrl-Z first",
       "\x1a"
       "AB\r\n",
       9,
       {}},
      {"Ctrl-Z after the last line end", "AB\r\n\x1a", 9, {"AB"}},
      {"empty file", "", 9, {}},
      {"other bytes kept as they are", "A\0\xff\t\x1b[2J\r\n"s, 20, {"A\0\xff\t\x1b[2J"s}},
  };
  // Both sources must give the same lines, so a CR at the end of one refill and an LF at the start
  // of the next still count as one line end.
  for (const Case& c : cases) {
    MemorySource memory(c.bytes);
    EXPECT_EQ(all_lines(memory, c.max_length), c.lines) << c.what;
    DripSource drip(c.bytes);
    EXPECT_EQ(all_lines(drip, c.max_length), c.lines) << c.what << " (one byte per read)";
  }
}

// In the second input a Ctrl-Z follows the first line, so "B\r\n" after it is never reached.
TEST(TextReader, ReadingAtTheEndGivesEmptyLinesAndStaysThere) {
  for (std::string_view bytes : {std::string_view("A\r\n"), std::string_view("A\r\n\x1a"
                                                                             "B\r\n")}) {
    MemorySource source(bytes);
    TextReader reader(source);
    EXPECT_EQ(reader.read_line(9), "A");
    EXPECT_TRUE(reader.at_end());
    EXPECT_EQ(reader.read_line(9), "");
    EXPECT_EQ(reader.read_line(9), "");
    EXPECT_TRUE(reader.at_end());
  }
}

TEST(TextReader, LinesLongerThanTheBuffer) {
  // 100000 bytes span several 16384-byte refills; only the first 9 are kept, and the rest is
  // skipped across refills up to the CR LF.
  const std::string bytes = std::string(100000, 'x') + "\r\nNEXT\r\n";
  MemorySource source(bytes);
  EXPECT_EQ(all_lines(source, 9), (std::vector<std::string>{"xxxxxxxxx", "NEXT"}));
}

}  // namespace
}  // namespace vuvodad
