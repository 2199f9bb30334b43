// Every form of the scan against the plain one.
#include "traffic/text/special_bytes.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace traffic {
namespace {

TEST(SpecialBytes, EveryFormAgreesWithThePlainOne) {
  std::vector<SpecialsFn> forms = {&specials_sse2, widest_specials()};
  if (const SpecialsFn avx2 = specials_avx2()) forms.push_back(avx2);
  std::mt19937 rng(64);
  // Mostly letters, with the special bytes and their neighbours sprinkled in;
  // every byte value appears somewhere.
  const char sprinkled[] = {'\r', '\n', '\0', 26, 12, 14, 25, 27, 1, '\xff', '\x80', 127};
  for (int round = 0; round < 3000; ++round) {
    char block[64];
    for (int i = 0; i < 64; ++i) {
      const auto r = rng() % 10;
      block[i] = r == 0   ? sprinkled[rng() % std::size(sprinkled)]
                 : r == 1 ? static_cast<char>(rng() % 256)
                          : static_cast<char>('a' + rng() % 26);
    }
    for (const char line_end : {'\r', '\n'}) {
      const std::uint64_t expected = specials_plain(block, line_end);
      for (const SpecialsFn form : forms)
        ASSERT_EQ(form(block, line_end), expected) << "round " << round;
    }
  }
}

// Offsets and marks against the plain bits, at every size up to a few
// blocks, with runs of special bytes so that a block holds more than four.
TEST(SpecialBytes, PositionsAreThePlainBitsInOrder) {
  std::vector<PositionsFn> forms = {&special_positions_plain, &special_positions_sse2,
                                    widest_special_positions()};
  if (const PositionsFn avx2 = special_positions_avx2()) forms.push_back(avx2);
  std::mt19937 rng(65);
  const char specials[] = {'\r', '\n', '\0', 26, ':'};
  for (int round = 0; round < 400; ++round) {
    std::vector<char> bytes(256 + 64);
    const unsigned density = 1 + static_cast<unsigned>(round % 8);  // in eight
    for (char& c : bytes)
      c = rng() % 8 < density ? specials[rng() % 5] : static_cast<char>('a' + rng() % 26);
    const std::size_t size = rng() % 257;
    for (const char line_end : {'\r', '\n'}) {
      std::vector<std::uint32_t> expected;
      std::vector<std::uint64_t> expected_marks((size + 63) / 64);
      for (std::size_t at = 0; at < size; ++at) {
        if (specials_plain(bytes.data() + at / 64 * 64, line_end) >> (at % 64) & 1)
          expected.push_back(static_cast<std::uint32_t>(at));
        if (bytes[at] == ':') expected_marks[at / 64] |= std::uint64_t{1} << (at % 64);
      }
      for (const PositionsFn form : forms) {
        std::vector<std::uint32_t> out(size + 4);
        std::vector<std::uint64_t> marks(expected_marks.size());
        out.resize(form(bytes.data(), size, line_end, ':', out.data(), marks.data()));
        ASSERT_EQ(out, expected) << "round " << round << ", size " << size;
        ASSERT_EQ(marks, expected_marks) << "round " << round << ", size " << size;
      }
    }
  }
}

}  // namespace
}  // namespace traffic
