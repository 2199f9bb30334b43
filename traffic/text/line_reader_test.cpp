// The line reader against plain rules, at every buffer size.
#include "traffic/text/line_reader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "traffic/text/error_stop.h"

namespace traffic {
namespace {

std::vector<std::string> read_all(LineReader& reader) {
  std::vector<std::string> lines;
  while (!reader.at_end()) lines.emplace_back(reader.next_line());
  return lines;
}

struct LineCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
};

TEST(LineReader, SplitsLinesAtEveryBufferSize) {
  using namespace std::string_literals;
  const LineCase cases[] = {
      {"empty", "", {}},
      {"crlf", "ab\r\ncd\r\n", {"ab", "cd"}},
      {"cr alone", "ab\rcd\r", {"ab", "cd"}},
      {"lone lf stays after a cr lf first line", "ab\r\ncd\nef\r\n", {"ab", "cd\nef"}},
      {"lf file", "ab\ncd\nef", {"ab", "cd", "ef"}},
      {"lf before cr: an lf file", "a\n\r\nb", {"a", "", "b"}},
      {"lf file, cr lf later", "ab\ncd\r\n\n", {"ab", "cd", ""}},
      {"lf file keeps a lone cr", "ab\ncd\ref\n", {"ab", "cd\ref"}},
      {"lf file, nul before the end", "a\nb\r\0\n\0\n"s, {"a", "b", ""}},
      {"lf file, nul in the first line", "\0a\nb"s, {"a", "b"}},
      {"lf file, ctrl-z", "ab\ncd\x1a\nef\n", {"ab", "cd"}},
      {"only one lf taken", "ab\r\n\ncd\r\n", {"ab", "\ncd"}},
      {"empty lines", "\r\n\r\n\r", {"", "", ""}},
      {"last line without cr", "ab\r\ncd", {"ab", "cd"}},
      {"blanks kept", "  a b  \r\n", {"  a b  "}},
      {"nul dropped", "a\0b\0\r\n\0\0\r\nc"s, {"ab", "", "c"}},
      {"nul after clean lines",
       "ab\r\ncd\r\ne\0f\r\ngh\r\ni\0\r\nj\r\n"s,
       {"ab", "cd", "ef", "gh", "i", "j"}},
      {"ctrl-z mid-file",
       "ab\r\ncd\x1a"
       "ef\r\ngh\r\n",
       {"ab", "cd"}},
      {"ctrl-z after line end", "ab\r\n\x1a\r\nmore", {"ab"}},
      {"ctrl-z first",
       "\x1a"
       "ab",
       {}},
      {"ctrl-z after lone cr lf", "ab\r\x1a", {"ab"}},
      {"nul then ctrl-z", "\0\x1a"s, {""}},
      {"high bytes", "\xff\xfe\x1b[2J\r\n", {"\xff\xfe\x1b[2J"}},
  };
  for (std::size_t size : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{5},
                           LineReader::default_buffer_size}) {
    for (const auto& c : cases) {
      LineReader reader(c.bytes, size);
      EXPECT_EQ(read_all(reader), c.lines) << c.name << ", buffer " << size;
    }
  }
}

TEST(LineReader, PastTheEndStops) {
  LineReader reader(
      std::string("ab\r\n\x1a"
                  "cd"));
  EXPECT_EQ(reader.next_line(), "ab");
  EXPECT_TRUE(reader.at_end());
  EXPECT_TRUE(reader.at_end());
  try {
    reader.next_line();
    FAIL() << "read past the end";
  } catch (const ErrorStop& e) {
    EXPECT_STREQ(e.what(), "Input past end of file");
  }
  LineReader empty(std::string{});
  EXPECT_THROW(empty.next_line(), ErrorStop);
}

// Hands out a few bytes per call, as a pipe or a slow device may.
class TrickleSource {
 public:
  explicit TrickleSource(std::string bytes) : bytes_(std::move(bytes)) {}
  std::size_t read(char* buf, std::size_t n) {
    const std::size_t count = std::min({n, bytes_.size() - pos_, std::size_t{3}});
    bytes_.copy(buf, count, pos_);
    pos_ += count;
    ++calls;
    return count;
  }
  int calls = 0;

 private:
  std::string bytes_;
  std::size_t pos_ = 0;
};

TEST(LineReader, ReadsThroughAnySourceInChunks) {
  TrickleSource source("880601 1200 1 CONNECTED to W1AW\r\n880601 1201 1 DISCONNECTED\r\n");
  LineReader reader(source, 64);
  EXPECT_EQ(reader.next_line(), "880601 1200 1 CONNECTED to W1AW");
  EXPECT_EQ(reader.next_line(), "880601 1201 1 DISCONNECTED");
  EXPECT_TRUE(reader.at_end());
  EXPECT_GT(source.calls, 10);
}

TEST(LineReader, LongLineGrowsPastTheBuffer) {
  std::string big(3'000'000, 'x');
  big[1'234'567] = '\0';
  LineReader reader(big + "\r\nend", 4096);
  const std::string_view line = reader.next_line();
  EXPECT_EQ(line.size(), 2'999'999u);
  EXPECT_EQ(line.find_first_not_of('x'), std::string_view::npos);
  EXPECT_EQ(reader.next_line(), "end");
}

// The rules in their plainest form, to hold the buffered reader against.
std::vector<std::string> split_plainly(const std::string& bytes) {
  const std::size_t first_end = bytes.find_first_of("\r\n");
  const bool lf_file = first_end != std::string::npos && bytes[first_end] == '\n';
  std::vector<std::string> lines;
  std::string line;
  bool open = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\x1a') break;
    if (lf_file && c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      line.clear();
      open = false;
    } else if (!lf_file && c == '\r') {
      lines.push_back(line);
      line.clear();
      open = false;
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      if (c != '\0') line += c;
      open = true;
    }
  }
  if (open) lines.push_back(line);
  return lines;
}

// Line ends, NULs and Ctrl-Zs on both sides of the reader's 64-byte scan
// blocks and its buffer edges.
TEST(LineReader, SpecialBytesNearBlockAndBufferEdges) {
  for (const std::size_t at :
       {std::size_t{0}, std::size_t{1}, std::size_t{62}, std::size_t{63}, std::size_t{64},
        std::size_t{65}, std::size_t{127}, std::size_t{128}, std::size_t{200}}) {
    for (const char special : {'\r', '\0', '\x1a', '\n'}) {
      std::string bytes;
      for (int i = 0; bytes.size() < 400; ++i)
        bytes +=
            std::string(static_cast<std::size_t>(i % 70), static_cast<char>('a' + i % 26)) + "\r\n";
      bytes[at] = special;
      bytes[at + 90] = '\0';
      const std::vector<std::string> expected = split_plainly(bytes);
      for (const std::size_t size : {std::size_t{1}, std::size_t{63}, std::size_t{64},
                                     std::size_t{65}, std::size_t{100}, std::size_t{4096}}) {
        LineReader reader(bytes, size);
        EXPECT_EQ(read_all(reader), expected)
            << "byte " << static_cast<int>(special) << " at " << at << ", buffer " << size;
      }
    }
  }
}

// Up to 200 letters with a NUL and `rare` (the other line-end byte) now and
// then among them.
std::string random_line_body(std::mt19937& rng, char rare) {
  std::string body;
  const int length = static_cast<int>(rng() % 200);
  for (int i = 0; i < length; ++i) {
    const auto r = static_cast<unsigned>(rng() % 100);
    body += r == 0 ? '\0' : r == 1 ? rare : static_cast<char>('a' + r % 26);
  }
  return body;
}

// Lines of every length up to a few blocks, NULs and lone LFs among them,
// and the file's Ctrl-Z at the end, against the plain rules.
TEST(LineReader, MixedLinesAgreeWithThePlainRules) {
  std::mt19937 rng(26);
  for (int round = 0; round < 20; ++round) {
    std::string bytes;
    while (bytes.size() < 3000) {
      bytes += random_line_body(rng, '\n');
      bytes += rng() % 10 == 0 ? "\r" : "\r\n";
    }
    if (round % 2 == 1)
      bytes +=
          "\x1a"
          "after the end\r\n";
    const std::vector<std::string> expected = split_plainly(bytes);
    for (const std::size_t size : {std::size_t{7}, std::size_t{64}, std::size_t{100},
                                   std::size_t{1000}, std::size_t{4096}}) {
      LineReader reader(bytes, size);
      ASSERT_EQ(read_all(reader), expected) << "round " << round << ", buffer " << size;
    }
  }
}

// The same for files whose lines end in LF, CR LF among them: CRs and NULs
// right before the LF, lone CRs, and a Ctrl-Z at the end.
TEST(LineReader, LfFilesAgreeWithThePlainRules) {
  std::mt19937 rng(88);
  for (int round = 0; round < 20; ++round) {
    std::string bytes;
    while (bytes.size() < 3000) {
      bytes += random_line_body(rng, '\r');
      const auto end = rng() % 10;
      // A NUL between CR and LF: a literal would stop at the NUL.
      bytes += end == 0   ? std::string("\r\n")
               : end == 1 ? std::string("\r\0\n", 3)
                          : std::string("\n");
      if (bytes.size() < 300 && bytes.find('\r') < bytes.find('\n')) bytes.clear();
    }
    if (round % 2 == 1)
      bytes +=
          "\x1a"
          "after the end\n";
    const std::vector<std::string> expected = split_plainly(bytes);
    for (const std::size_t size :
         {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{63}, std::size_t{64},
          std::size_t{65}, std::size_t{100}, std::size_t{1000}, std::size_t{4096}}) {
      LineReader reader(bytes, size);
      ASSERT_EQ(read_all(reader), expected) << "round " << round << ", buffer " << size;
      EXPECT_TRUE(reader.lf_line_ends());
    }
  }
}

// A file read in two parts, split after any of its line ends, the second
// part by a reader that goes on with the first's line ends: the lines of
// the whole file, CR and LF files alike, a Ctrl-Z on either side.
TEST(LineReader, ContinuingAfterAnyLineEndGivesTheWholeFilesLines) {
  std::mt19937 rng(21);
  for (int round = 0; round < 12; ++round) {
    const bool lf = round % 2 == 1;
    std::string bytes = lf ? "first\n" : "first\r\n";
    while (bytes.size() < 1500) {
      bytes += random_line_body(rng, lf ? '\r' : '\n');
      const auto end = rng() % 8;
      bytes += lf ? (end == 0 ? "\r\n" : "\n") : (end == 0 ? "\r" : "\r\n");
    }
    if (round % 4 >= 2) bytes.insert(bytes.size() / 2, "\x1a");
    const std::vector<std::string> expected = split_plainly(bytes);
    for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
      const char before = bytes[cut - 1];
      // After a line end; a CR that may yet get its LF (the last byte read)
      // counts as one.
      if (!(lf ? before == '\n' : (before == '\r' || (before == '\n' && bytes[cut - 2] == '\r')))) {
        continue;
      }
      LineReader head(bytes.substr(0, cut), 64);
      std::vector<std::string> lines = read_all(head);
      ASSERT_EQ(head.lf_line_ends(), lf);
      if (!head.ended_at_ctrl_z()) {
        LineReader tail = LineReader::continuing(bytes.substr(cut), lf, before == '\r');
        for (auto& l : read_all(tail)) lines.push_back(std::move(l));
      }
      ASSERT_EQ(lines, expected) << "round " << round << ", cut at " << cut;
    }
  }
}

TEST(LineReader, TellsWhetherACtrlZEndedIt) {
  for (const auto& [bytes, ctrl_z] : {std::pair<std::string, bool>{"a\r\nb\r\n", false},
                                      {"a\r\n\x1a"
                                       "b\r\n",
                                       true},
                                      {"a\x1a", true},
                                      {"", false}}) {
    LineReader reader(bytes);
    read_all(reader);
    EXPECT_EQ(reader.ended_at_ctrl_z(), ctrl_z) << testing::PrintToString(bytes);
  }
}

// Plain lines taken in bulk, stopping now and then, with next_line for
// the rest: the same lines as the plain rules, CR and LF files alike.
TEST(LineReader, PlainLinesInBulkAgreeWithThePlainRules) {
  std::mt19937 rng(7);
  for (int round = 0; round < 40; ++round) {
    const bool lf_file = round % 2 == 1;
    std::string bytes;
    while (bytes.size() < 3000) {
      // Every fourth file of lines so short that a block holds many ends.
      std::string body = random_line_body(rng, lf_file ? '\r' : '\n');
      if (round % 4 == 2) body.resize(body.size() % 4);
      bytes += body;
      bytes += lf_file ? (rng() % 5 == 0 ? "\r\n" : "\n") : (rng() % 10 == 0 ? "\r" : "\r\n");
    }
    if (lf_file) bytes = "first\n" + bytes;
    if (round % 4 == 1)
      bytes +=
          "\x1a"
          "after the end\r\n";
    const std::vector<std::string> expected = split_plainly(bytes);
    for (const std::size_t size :
         {std::size_t{1}, std::size_t{63}, std::size_t{64}, std::size_t{100}, std::size_t{4096}}) {
      LineReader reader(bytes, size);
      std::vector<std::string> lines;
      while (!reader.at_end()) {
        reader.take_plain_lines([&](std::string_view line) {
          lines.emplace_back(line);
          return rng() % 7 != 0;
        });
        if (!reader.at_end()) lines.emplace_back(reader.next_line());
      }
      ASSERT_EQ(lines, expected) << "round " << round << ", buffer " << size;
    }
  }
}

// The place of each line's first mark, lines of every length and marks
// anywhere, against a search of the line.
TEST(LineReader, MarkedLinesGiveTheFirstMark) {
  std::mt19937 rng(58);
  for (int round = 0; round < 40; ++round) {
    std::string bytes = round % 2 == 1 ? "first\n" : "first\r\n";
    while (bytes.size() < 5000) {
      std::string body = random_line_body(rng, '\0');
      if (round % 4 == 2) body.resize(body.size() % 70);
      for (char& c : body)
        if (rng() % 40 == 0) c = ':';
      bytes += body;
      bytes += round % 2 == 1 ? "\n" : "\r\n";
    }
    for (const std::size_t size : {std::size_t{64}, std::size_t{1000}, std::size_t{1} << 20}) {
      LineReader reader(bytes, size);
      std::size_t lines = 0;
      while (!reader.at_end()) {
        reader.take_plain_lines_marked(':', [&](std::string_view line, int place) {
          const std::size_t at = line.find(':');
          EXPECT_EQ(place, at == std::string_view::npos ? 0 : static_cast<int>(at) + 1)
              << "round " << round << ", buffer " << size << ", line " << lines;
          ++lines;
          return rng() % 50 != 0;
        });
        if (!reader.at_end()) {
          reader.next_line();
          ++lines;
        }
      }
      EXPECT_GT(lines, 40u);
    }
  }
}

TEST(LineReader, CleanLinesAreAllTakenInBulk) {
  std::string bytes;
  for (int i = 0; i < 100; ++i) bytes += "880601 1200 line " + std::to_string(i) + "\r\n";
  LineReader reader(bytes);
  ASSERT_FALSE(reader.at_end());
  EXPECT_EQ(reader.next_line(), "880601 1200 line 0");  // the first decides the line end
  int taken = 0;
  reader.take_plain_lines([&](std::string_view) { return ++taken > 0; });
  EXPECT_EQ(taken, 99);
  EXPECT_TRUE(reader.at_end());
}

TEST(LineReader, TellsTheKindOfLineEnd) {
  struct Case {
    std::string bytes;
    bool lf;
  };
  const Case cases[] = {
      {"ab\r\ncd\n", false}, {"ab\ncd\r\n", true}, {"ab\rcd\n", false}, {"\n", true}};
  for (const Case& c : cases) {
    LineReader reader(c.bytes, 1);
    reader.next_line();
    EXPECT_EQ(reader.lf_line_ends(), c.lf) << c.bytes;
  }
}

}  // namespace
}  // namespace traffic
