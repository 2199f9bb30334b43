// The pipelined lines against the plain reader's, at small sizes so that
// every block, batch and hand-over edge is crossed.
#include "traffic/log/line_pipeline.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/byte_source.h"
#include "traffic/text/error_stop.h"
#include "traffic/text/line_reader.h"

namespace traffic {
namespace {

// One line kept as a value, with its text copied out so that it outlives the source's buffers; the
// defaulted == compares text, kind, colon and order together.
struct Seen {
  std::string text;
  LineKind kind;
  int colon;
  int order;
  bool operator==(const Seen&) const = default;
};

// Drains either source through at_end and next alone, so ClassifiedLines and LinePipeline are
// taken the same way; the text is copied at once, as a pipelined line's text lasts only until the
// next call.
template <class Source>
std::vector<Seen> take_all(Source& lines) {
  std::vector<Seen> seen;
  while (!lines.at_end()) {
    const PassLine p = lines.next();
    seen.push_back({std::string(p.text), p.cls.kind, p.cls.colon, p.order});
  }
  return seen;
}

// The reference lines: ClassifiedLines over a LineReader of the whole string in memory.
std::vector<Seen> plainly(const std::string& bytes) {
  LineReader reader(bytes);
  ClassifiedLines lines(reader);
  return take_all(lines);
}

// Gives at most `most` bytes a read, as a pipe may; then fails after
// `fail_at` bytes when that is set.
class UnevenSource final : public platform::ByteSource {
 public:
  UnevenSource(std::string bytes, std::size_t most, std::size_t fail_at = std::string::npos)
      : bytes_(std::move(bytes)), most_(most), fail_at_(fail_at) {}
  // The cap at fail_at_ makes reads land exactly on it so that the next one throws: with most 50
  // and fail_at 777, fifteen reads of 50 reach 750, one of 27 reaches 777, then the throw. With
  // fail_at 0 the first read throws; past the bytes a read gives 0.
  std::size_t read(char* buffer, std::size_t size) override {
    if (pos_ >= fail_at_) throw std::runtime_error("read failed");
    std::size_t n = std::min({size, most_, bytes_.size() - pos_});
    if (fail_at_ != std::string::npos) n = std::min(n, fail_at_ - pos_);
    bytes_.copy(buffer, n, pos_);
    pos_ += n;
    return n;
  }

 private:
  std::string bytes_;
  std::size_t most_;
  std::size_t fail_at_;
  std::size_t pos_ = 0;
};

// Log-like lines in and out of order, with NULs, lone LFs, lines longer
// than a block, and now and then one long enough to be handed over alone.
std::string mixed_log(std::mt19937& rng, std::size_t size) {
  // The time after "880601 " drifts by -1 to +3 a line, so it now and then goes back and lines
  // fall out of order.
  static const char* const kinds[] = {"  4CONNECTED on 1 W1AW", "  4DISCONNECTED", "   W1AW    :R 12",
                                      "   W1AW    :F 9",        "L junk",          "no colon here"};
  std::string bytes;
  int minute = 1000;
  while (bytes.size() < size) {
    minute += static_cast<int>(rng() % 5) - 1;
    bytes += "880601 " + std::to_string(minute) + kinds[rng() % 6];
    // One line in 40 each gets 300 to 599 x's, a NUL, or a lone LF inside it.
    const auto r = rng() % 40;
    if (r == 0) bytes += std::string(300 + rng() % 300, 'x');
    if (r == 1) bytes += std::string("a\0b", 3);
    if (r == 2) bytes += "\nlone";
    bytes += "\r\n";
  }
  return bytes;
}

TEST(LinePipeline, GivesThePlainReadersLinesAtAnySizes) {
  std::mt19937 rng(14);
  // Fields in order: block, blocks, batch_lines, batches, long_line. The first makes one-byte
  // blocks and one-line batches, and every gathered line counts as long and is handed over alone.
  const LinePipeline::Sizes sizes[] = {
      {1, 2, 1, 2, 1},      {7, 2, 3, 2, 50},     {64, 3, 5, 3, 200},
      {100, 2, 100, 2, 40}, {4096, 4, 64, 4, 500}, {LinePipeline::Sizes{}},
  };
  for (int round = 0; round < 6; ++round) {
    std::string bytes = mixed_log(rng, 6000);
    // Bytes after the Ctrl-Z must not show up as lines; the other variant puts an LF-ended line
    // first.
    if (round % 3 == 1) bytes += "\x1a" "after the end\r\n";
    if (round % 3 == 2) bytes = "880601 1000 lf file\n" + bytes;
    const std::vector<Seen> expected = plainly(bytes);
    for (const auto& s : sizes) {
      // Each read fills a block with at most `most` bytes, so reads of 3 give three-byte blocks
      // whatever the block size.
      for (const std::size_t most : {std::size_t{3}, std::size_t{1} << 20}) {
        UnevenSource source(bytes, most);
        LinePipeline lines(source, s);
        ASSERT_EQ(take_all(lines), expected)
            << "round " << round << ", block " << s.block << ", batch " << s.batch_lines
            << ", long " << s.long_line << ", reads of " << most;
        EXPECT_EQ(lines.ended_at_ctrl_z(), round % 3 == 1);
        // Past the end, next stops with ErrorStop, as the plain reader does.
        EXPECT_THROW(lines.next(), ErrorStop);
      }
    }
  }
}

TEST(LinePipeline, AFailedReadComesAfterTheLinesBeforeIt) {
  std::mt19937 rng(3);
  const std::string bytes = mixed_log(rng, 5000);
  // A fail_at of 0 fails before any line; 1 fails after a single byte.
  for (const std::size_t fail_at : {std::size_t{0}, std::size_t{1}, std::size_t{777}, std::size_t{4321}}) {
    std::vector<Seen> plain;
    {
      UnevenSource source(bytes, 50, fail_at);
      // Blocks of 64 bytes, as in the pipeline below.
      LineReader reader(source, 64);
      ClassifiedLines lines(reader);
      EXPECT_THROW(
          while (!lines.at_end()) {
            const PassLine p = lines.next();
            plain.push_back({std::string(p.text), p.cls.kind, p.cls.colon, p.order});
          },
          std::runtime_error);
    }
    std::vector<Seen> piped;
    UnevenSource source(bytes, 50, fail_at);
    LinePipeline lines(source, {64, 2, 4, 2, 1000});
    EXPECT_THROW(
        while (!lines.at_end()) {
          const PassLine p = lines.next();
          piped.push_back({std::string(p.text), p.cls.kind, p.cls.colon, p.order});
        },
        std::runtime_error)
        << "failing at " << fail_at;
    // The pipeline rethrows only once every batch published before the failure is taken, so both
    // sides hold the same lines.
    EXPECT_EQ(piped, plain) << "failing at " << fail_at;
  }
}

// A copy may keep the lines of a batch until it is used up, and write the
// lines that lie in place together with the bytes after them.
TEST(LinePipeline, LinesInPlaceAreFollowedByTheirLineEndAndLastTheBatch) {
  std::mt19937 rng(21);
  for (int round = 0; round < 4; ++round) {
    std::string bytes = mixed_log(rng, 20'000);
    const bool lf = round % 2 == 1;
    // Mixed line ends and a last line with no end, which is gathered rather than left in place.
    if (lf) bytes = "880601 1000 lf file\n" + bytes + "\r\n\n\r\r\nlast without an end";
    std::vector<std::string> expected;
    for (const Seen& s : plainly(bytes)) expected.push_back(s.text);
    for (const LinePipeline::Sizes sizes : {LinePipeline::Sizes{64, 2, 4, 2, 100},
                                            LinePipeline::Sizes{300, 3, 7, 2, 1000},
                                            LinePipeline::Sizes{}}) {
      UnevenSource source(bytes, 97);
      LinePipeline lines(source, sizes);
      // Views, not copies: they are checked when the batch is used up, the last moment before
      // at_end may let their text go.
      std::vector<std::string_view> kept;
      std::size_t at = 0, in_place = 0;
      for (;;) {
        if (lines.batch_used_up()) {
          for (std::size_t i = 0; i < kept.size(); ++i)
            ASSERT_EQ(kept[i], expected[at - kept.size() + i]) << "line " << at - kept.size() + i;
          kept.clear();
        }
        if (lines.at_end()) break;
        const std::string_view text = lines.next().text;
        ASSERT_LT(at, expected.size());
        ASSERT_EQ(text, expected[at]);
        ASSERT_EQ(lines.lf_line_ends(), lf);
        if (lines.last_in_place()) {
          ++in_place;
          // Reading one byte past the text is allowed only for a line in place, where its line end
          // follows it.
          const char after = text.data()[text.size()];
          if (lf)
            EXPECT_TRUE(after == '\n' || after == '\r') << "line " << at;
          else
            EXPECT_EQ(after, '\r') << "line " << at;
        }
        kept.push_back(text);
        ++at;
      }
      EXPECT_EQ(at, expected.size());
      // More than half the lines must lie in place, even with 64-byte blocks.
      EXPECT_GT(in_place, expected.size() / 2) << "block " << sizes.block;
    }
  }
}

// The pass may stop anywhere: at the following month, or on an error of its
// own. The reading must then end without waiting for lines nobody takes.
TEST(LinePipeline, StopsWhereverThePassLeavesIt) {
  std::mt19937 rng(5);
  const std::string bytes = mixed_log(rng, 200'000);
  // With two batches of 8 lines the reader is soon waiting; the destructor's stop must wake it
  // wherever it waits, with 0 taken as well as 1000.
  for (const int taken : {0, 1, 10, 1000}) {
    platform::MemorySource source(bytes);
    LinePipeline lines(source, {256, 2, 8, 2, 100});
    // No generated line is empty, as each begins with the date.
    for (int i = 0; i < taken; ++i) ASSERT_FALSE(lines.next().text.empty());
  }
}

TEST(LinePipeline, AnEmptyFileHasNoLines) {
  platform::MemorySource source("");
  LinePipeline lines(source);
  // The reader finishes with no batch published, so at_end is true at once.
  EXPECT_TRUE(lines.at_end());
  EXPECT_THROW(lines.next(), ErrorStop);
}

}  // namespace
}  // namespace traffic
