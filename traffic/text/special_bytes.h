#pragma once
// The line reader's scan: which of 64 bytes end a line, are NUL or are
// Ctrl-Z, one bit each. Three forms of one rule, the widest the processor
// has chosen once per reader.

#include <cstddef>
#include <cstdint>

namespace traffic {

using SpecialsFn = std::uint64_t (*)(const char* p, char line_end);

std::uint64_t specials_plain(const char* p, char line_end);
// SSE2 where the build has it, else the plain form.
std::uint64_t specials_sse2(const char* p, char line_end);
// AVX2 where the processor has it, else null.
SpecialsFn specials_avx2();
// The widest of them here.
SpecialsFn widest_specials();

// The same bytes as offsets: those in the first `size` bytes at p, in
// order, written to `out`, which has room for size + 4; gives their count.
// Besides, one bit for each `mark` byte of the block in `marks`, a word a
// block. Reads whole 64-byte blocks. A position costs no branch of its
// own, so lines of any mix of lengths cost alike.
using PositionsFn = std::size_t (*)(const char* p, std::size_t size, char line_end, char mark,
                                    std::uint32_t* out, std::uint64_t* marks);

std::size_t special_positions_plain(const char* p, std::size_t size, char line_end, char mark,
                                    std::uint32_t* out, std::uint64_t* marks);
std::size_t special_positions_sse2(const char* p, std::size_t size, char line_end, char mark,
                                   std::uint32_t* out, std::uint64_t* marks);
PositionsFn special_positions_avx2();
PositionsFn widest_special_positions();

}  // namespace traffic
