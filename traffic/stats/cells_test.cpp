/*
 * Checks that cell_index rounds half to even and gives no cell for out-of-range values, NaN or
 * infinities. It also checks that the whole-number shortcut agrees with the plain rule and that
 * add_to_cell skips only a write that has no cell.
 */
#include "traffic/stats/cells.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <random>

#include "traffic/text/conversions.h"

namespace traffic {
namespace {

TEST(CellsTest, IndexRoundsHalfToEvenAndIsTotal) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float value;
    std::optional<std::size_t> index;  // in a table of 32 cells
  };
  // -0.5 rounds to 0 and so lies in the table, while -0.6 rounds to -1. 31.5 rounds to 32, one
  // past the last cell.
  const Case cases[] = {
      {0, 0},
      {31, 31},
      {0.5f, 0},
      {1.5f, 2},
      {2.5f, 2},
      {-0.5f, 0},
      {-0.6f, {}},
      {-1, {}},
      {31.5f, {}},
      {32, {}},
      {99, {}},
      {1e9f, {}},
      {-1e9f, {}},
      {std::numeric_limits<float>::max(), {}},
      {inf, {}},
      {-inf, {}},
      {std::numeric_limits<float>::quiet_NaN(), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(cell_index(c.value, 32), c.index);
  }
}

TEST(CellsTest, IndexOfWholeNumbersMatchesThePlainRoundingRule) {
  // The rule without any shortcut: range, then rounding half to even.
  const auto plain = [](float value, std::size_t size) -> std::optional<std::size_t> {
    if (!(value > -1.0f && value < static_cast<float>(size) + 1.0f)) return std::nullopt;
    const int i = round_to_int16(value);
    if (i < 0 || static_cast<std::size_t>(i) >= size) return std::nullopt;
    return static_cast<std::size_t>(i);
  };
  // A fixed seed keeps the run repeatable. Values from -3 to 40.75 in quarter steps fall below,
  // inside and above both table sizes, and they include the halves that rounding to even decides.
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> whole(-3, 40);
  std::uniform_int_distribution<int> quarter(0, 3);
  for (int i = 0; i < 20000; ++i) {
    const std::size_t size = i % 2 == 0 ? 32 : 5;
    const float value = static_cast<float>(whole(rng)) + static_cast<float>(quarter(rng)) * 0.25f;
    SCOPED_TRACE(value);
    ASSERT_EQ(cell_index(value, size), plain(value, size));
  }
}

TEST(CellsTest, AddSkipsOnlyTheWriteWithoutACell) {
  std::array<std::array<float, 3>, 2> table{};
  add_to_cell(table, 5.0f, 1.0f, 2.0f);
  add_to_cell(table, 1.0f, 2.0f, 0.0f);   // no row 2
  add_to_cell(table, 1.0f, 0.0f, -1.0f);  // no column -1
  const std::array<std::array<float, 3>, 2> expected{{{0, 0, 0}, {0, 0, 5}}};
  EXPECT_EQ(table, expected);
}

}  // namespace
}  // namespace traffic
