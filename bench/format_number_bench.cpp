// The plain number form on whole counters (the common case) and fractions.

#include <benchmark/benchmark.h>

#include <vector>

#include "traffic/text/number_format.h"

namespace {

// Whole inputs are i*37 mod 100000, so i = 3000 gives 111000 % 100000 = 11000; fraction inputs are
// i/7 + 0.01, so i = 10 gives about 1.4386.
std::vector<float> values(bool whole) {
  std::vector<float> v;
  for (int i = 0; i < 4096; ++i)
    v.push_back(whole ? static_cast<float>(i * 37 % 100000) : static_cast<float>(i) / 7.0f + 0.01f);
  return v;
}

void run(benchmark::State& state, const std::vector<float>& v) {
  std::size_t i = 0;
  for (auto _ : state) {
    // Masking with 4095 cycles through all 4096 inputs, so values() must keep returning exactly
    // that many.
    std::string s = traffic::format_number(v[i++ & 4095]);
    benchmark::DoNotOptimize(s.data());
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_FormatWhole(benchmark::State& state) { run(state, values(true)); }
void BM_FormatFraction(benchmark::State& state) { run(state, values(false)); }

void BM_FormatField(benchmark::State& state) {
  const auto v = values(false);
  std::size_t i = 0;
  for (auto _ : state) {
    // The same fraction inputs as BM_FormatFraction, but through the field form with one fixed
    // pattern.
    std::string s = traffic::format_field("###.#", v[i++ & 4095]);
    benchmark::DoNotOptimize(s.data());
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_FormatWhole);
BENCHMARK(BM_FormatFraction);
BENCHMARK(BM_FormatField);

}  // namespace

BENCHMARK_MAIN();
