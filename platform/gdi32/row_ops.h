// Row operations on 32 bpp pixels: filling with one value (four at a time
// with SSE2, which every build of this layer has) and copying with the
// pixel mask applied.
//
// Invariant: each writes exactly n pixels from p (or to) and reads none
// beyond the n pixels of from; results equal the plain loops.
#pragma once
#include <emmintrin.h>

#include <cstdint>

namespace zq::gdi {

inline void fill_row32(uint32_t* p, int n, uint32_t v) {
  int i = 0;
  __m128i four = _mm_set1_epi32(static_cast<int>(v));
  for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), four);
  for (; i < n; ++i) p[i] = v;
}

// A plain loop unrolled, kept from being vectorised: where the runtime is
// emulated (qemu-i386) a load, a mask and a store a pixel cost a third of
// the SSE2 forms, whose instructions the emulator runs through helper
// calls, and fewer branches halve the rest.
[[gnu::noinline, gnu::optimize("no-tree-vectorize")]] inline void copy_row32_masked(uint32_t* to, const uint32_t* from,
                                                                                  int n, uint32_t mask) {
#pragma GCC unroll 8
  for (int i = 0; i < n; ++i) to[i] = from[i] & mask;
}

}  // namespace zq::gdi
