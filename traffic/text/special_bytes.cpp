// The 64-byte scan of the line reader in its plain, SSE2 and AVX2 forms.
#include "traffic/text/special_bytes.h"

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define BBS_HAVE_AVX2_FORM 1
#endif

namespace traffic {
namespace {
constexpr char ctrl_z = 26;
}

std::uint64_t specials_plain(const char* p, char line_end) {
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < 64; ++i) {
    const char c = p[i];
    if (c == line_end || c == ctrl_z || c == '\0') bits |= std::uint64_t{1} << i;
  }
  return bits;
}

std::uint64_t specials_sse2(const char* p, char line_end) {
#if defined(__SSE2__)
  const __m128i end = _mm_set1_epi8(line_end);
  const __m128i eof = _mm_set1_epi8(ctrl_z);
  const __m128i nul = _mm_setzero_si128();
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < 64; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, end), _mm_cmpeq_epi8(v, eof)),
                                     _mm_cmpeq_epi8(v, nul));
    bits |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(hit))) << i;
  }
  return bits;
#else
  return specials_plain(p, line_end);
#endif
}

#if defined(BBS_HAVE_AVX2_FORM)
namespace {
__attribute__((target("avx2"))) std::uint64_t specials_avx2_form(const char* p, char line_end) {
  const __m256i end = _mm256_set1_epi8(line_end);
  const __m256i eof = _mm256_set1_epi8(ctrl_z);
  const __m256i nul = _mm256_setzero_si256();
  const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
  const __m256i hit_lo = _mm256_or_si256(
      _mm256_or_si256(_mm256_cmpeq_epi8(lo, end), _mm256_cmpeq_epi8(lo, eof)),
      _mm256_cmpeq_epi8(lo, nul));
  const __m256i hit_hi = _mm256_or_si256(
      _mm256_or_si256(_mm256_cmpeq_epi8(hi, end), _mm256_cmpeq_epi8(hi, eof)),
      _mm256_cmpeq_epi8(hi, nul));
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(hit_lo))) |
         static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(hit_hi))) << 32;
}
}  // namespace
#endif

SpecialsFn specials_avx2() {
#if defined(BBS_HAVE_AVX2_FORM)
  if (__builtin_cpu_supports("avx2")) return &specials_avx2_form;
#endif
  return nullptr;
}

SpecialsFn widest_specials() {
  if (const SpecialsFn avx2 = specials_avx2()) return avx2;
  return &specials_sse2;
}

}  // namespace traffic
