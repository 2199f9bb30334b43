#pragma once
// Table cells named by numbers from the log. A number names a cell by
// rounding (half to even); one that names no cell gives none, and the
// caller skips that one write.

#include <array>
#include <cstddef>
#include <optional>

namespace traffic {

// The rounding rule for values that are not whole or are out of range.
std::optional<std::size_t> cell_index_rounded(float value, std::size_t size);

// The index 0..size-1 that `value` rounds to, or none; defined for every
// float, NaN and infinities included. Inline: several cells are counted on
// every connect and close, nearly always with whole numbers in range.
inline std::optional<std::size_t> cell_index(float value, std::size_t size) {
  if (value >= 0.0f && value < static_cast<float>(size)) {
    const auto whole = static_cast<std::size_t>(value);
    if (static_cast<float>(whole) == value) return whole;
  }
  return cell_index_rounded(value, size);
}

template <std::size_t N>
float* cell(std::array<float, N>& table, float index) {
  const auto i = cell_index(index, N);
  return i ? &table[*i] : nullptr;
}

template <std::size_t R, std::size_t C>
float* cell(std::array<std::array<float, C>, R>& table, float row, float column) {
  const auto r = cell_index(row, R);
  const auto c = cell_index(column, C);
  return (r && c) ? &table[*r][*c] : nullptr;
}

// Adds `amount` to the cell when there is one.
template <class Table, class... Index>
void add_to_cell(Table& table, float amount, Index... index) {
  if (float* target = cell(table, index...)) *target = *target + amount;
}

}  // namespace traffic
