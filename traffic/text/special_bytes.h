#pragma once
// The line reader's scan: which of 64 bytes end a line, are NUL or are
// Ctrl-Z, one bit each. Three forms of one rule, the widest the processor
// has chosen once per reader.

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

}  // namespace traffic
