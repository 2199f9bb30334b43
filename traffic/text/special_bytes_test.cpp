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

}  // namespace
}  // namespace traffic
