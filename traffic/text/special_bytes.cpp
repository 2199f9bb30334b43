// The 64-byte scan of the line reader in its plain, SSE2 and AVX2 forms.
#include "traffic/text/special_bytes.h"

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// This is set only for GCC-compatible x86-64 builds. The AVX2 forms below carry their own target
// attribute and are handed out only after a run-time CPU check.
#define BBS_HAVE_AVX2_FORM 1
#endif

#include <bit>

namespace traffic {
namespace {
// Byte 26 counts as a special byte alongside the line end and NUL.
constexpr char ctrl_z = 26;

// Bit i of each word stands for byte i of a 64-byte block: specials marks a line end, 26 or NUL,
// and marks marks the mark byte.
struct BlockBits {
  std::uint64_t specials, marks;
};

std::uint64_t bits_equal_plain(const char* p, char c) {
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < 64; ++i) bits |= std::uint64_t{p[i] == c} << i;
  return bits;
}

// Four offsets of each block are written whatever the count, so that
// blocks of one, two or three line ends take the same path.
template <class Bits>
inline std::size_t positions_by(const char* p, std::size_t size, char line_end, char mark,
                                std::uint32_t* out, std::uint64_t* marks, Bits block_bits) {
  std::size_t n = 0;
  // Each block's specials become offsets from p in out, and one marks word per block goes to
  // marks, so marks needs ceil(size / 64) words. Every block loads a full 64 bytes, so the bytes
  // up to the next multiple of 64 must be readable.
  for (std::size_t at = 0; at < size; at += 64) {
    BlockBits b = block_bits(p + at, line_end, mark);
    if (size - at < 64) {
      // Drops the bits past size: 10 bytes left gives (1 << 10) - 1, which keeps bits 0–9. size -
      // at is below 64 here, so the shift is defined.
      const std::uint64_t valid = (std::uint64_t{1} << (size - at)) - 1;
      b.specials &= valid;
      b.marks &= valid;
    }
    *marks++ = b.marks;
    std::uint64_t bits = b.specials;
    const auto base = static_cast<std::uint32_t>(at);
    // The count is taken before the loop below clears bits.
    const auto count = static_cast<std::size_t>(std::popcount(bits));
    for (std::size_t k = 0; k < 4; ++k) {
      // Once bits is empty, countr_zero gives 64, so surplus entries hold base + 64. They sit past
      // n and the next block overwrites them, but out needs room for four entries past the last
      // real one.
      out[n + k] = base + static_cast<std::uint32_t>(std::countr_zero(bits));
      bits &= bits - 1;
    }
    if (count > 4) [[unlikely]] {
      for (std::size_t k = 4; bits != 0; ++k) {
        out[n + k] = base + static_cast<std::uint32_t>(std::countr_zero(bits));
        bits &= bits - 1;
      }
    }
    // n grows by the true count only.
    n += count;
  }
  return n;
}

}  // namespace

std::uint64_t specials_plain(const char* p, char line_end) {
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < 64; ++i) {
    const char c = p[i];
    if (c == line_end || c == ctrl_z || c == '\0') bits |= std::uint64_t{1} << i;
  }
  return bits;
}

// Uses four 16-byte loads; the 16-bit mask of the bytes at i lands at bits i to i + 15.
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
  // Without SSE2 at compile time, the plain scan gives the same bits.
  return specials_plain(p, line_end);
#endif
}

namespace {
BlockBits block_bits_plain(const char* p, char line_end, char mark) {
  return {specials_plain(p, line_end), bits_equal_plain(p, mark)};
}

BlockBits block_bits_sse2(const char* p, char line_end, char mark) {
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi8(mark);
  std::uint64_t marks = 0;
  for (std::size_t i = 0; i < 64; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    marks |= static_cast<std::uint64_t>(
                 static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, wanted))))
             << i;
  }
  return {specials_sse2(p, line_end), marks};
#else
  return block_bits_plain(p, line_end, mark);
#endif
}
}  // namespace

#if defined(BBS_HAVE_AVX2_FORM)
namespace {
__attribute__((target("avx2"))) inline std::uint64_t specials_avx2_form(const char* p,
                                                                        char line_end) {
  const __m256i end = _mm256_set1_epi8(line_end);
  const __m256i eof = _mm256_set1_epi8(ctrl_z);
  const __m256i nul = _mm256_setzero_si256();
  const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
  const __m256i hit_lo =
      _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(lo, end), _mm256_cmpeq_epi8(lo, eof)),
                      _mm256_cmpeq_epi8(lo, nul));
  const __m256i hit_hi =
      _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(hi, end), _mm256_cmpeq_epi8(hi, eof)),
                      _mm256_cmpeq_epi8(hi, nul));
  // Each movemask goes through uint32 first. Byte 31 sets the sign bit of the int result, and
  // widening it directly would fill the upper 32 bits.
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(hit_lo))) |
         static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(hit_hi))) << 32;
}
}  // namespace
#endif

#if defined(BBS_HAVE_AVX2_FORM)
namespace {
__attribute__((target("avx2"))) inline BlockBits block_bits_avx2(const char* p, char line_end,
                                                                 char mark) {
  const __m256i wanted = _mm256_set1_epi8(mark);
  const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
  const std::uint64_t marks =
      static_cast<std::uint64_t>(
          static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(lo, wanted)))) |
      static_cast<std::uint64_t>(
          static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(hi, wanted))))
          << 32;
  return {specials_avx2_form(p, line_end), marks};
}

// Also built for bmi and popcnt so that popcount and countr_zero in positions_by become single
// instructions. For that reason special_positions_avx2 checks all three features.
__attribute__((target("avx2,bmi,popcnt"))) std::size_t positions_avx2_form(const char* p,
                                                                           std::size_t size,
                                                                           char line_end, char mark,
                                                                           std::uint32_t* out,
                                                                           std::uint64_t* marks) {
  return positions_by(p, size, line_end, mark, out, marks, block_bits_avx2);
}
}  // namespace
#endif

std::size_t special_positions_plain(const char* p, std::size_t size, char line_end, char mark,
                                    std::uint32_t* out, std::uint64_t* marks) {
  return positions_by(p, size, line_end, mark, out, marks, block_bits_plain);
}

std::size_t special_positions_sse2(const char* p, std::size_t size, char line_end, char mark,
                                   std::uint32_t* out, std::uint64_t* marks) {
  return positions_by(p, size, line_end, mark, out, marks, block_bits_sse2);
}

// Returns null when the AVX2 form is not built or the CPU lacks a needed feature;
// widest_special_positions tests for that null.
PositionsFn special_positions_avx2() {
#if defined(BBS_HAVE_AVX2_FORM)
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
      __builtin_cpu_supports("popcnt"))
    return &positions_avx2_form;
#endif
  return nullptr;
}

// Falls back to the SSE2 form, which itself falls back to the plain scan when SSE2 is not compiled
// in.
PositionsFn widest_special_positions() {
  if (const PositionsFn avx2 = special_positions_avx2()) return avx2;
  return &special_positions_sse2;
}

// Needs only avx2, because the specials scan counts no bits.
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
