// PCG64 draws beyond doubles and 32-bit ranges: raw 32-bit words, interval
// draws for permutations, and Lemire's method on 64-bit outputs.
// Plain C++ over fixed-width integers; no R headers.
#ifndef VEMO_PCG64_DRAWS_H
#define VEMO_PCG64_DRAWS_H

#include <cstddef>
#include <cstdint>

#include "bits.h"
#include "pcg64/pcg64_core.h"

// out[i] = the i-th pcg64_next32 draw as an exact double: a pending
// half-word comes first, and one may be left pending at the end.
void pcg64_fill_uint32(Pcg64State* state, double* out, std::size_t n);

// out[i] = min + (max - min) * u_i for uniform doubles u_i, each operation
// rounded on its own.
void pcg64_fill_uniform(Pcg64State* state, double* out, std::size_t n, double min, double max);

// A draw in [0, m] for m >= 1: the draw under the smallest all-ones mask
// covering m, again until it is <= m; 32-bit draws (sharing the pending
// half-word) while m < 2^32, 64-bit outputs above.
inline uint64_t pcg64_interval(Pcg64State* state, uint64_t m) {
  const uint64_t mask = vemo_all_ones_at_least(m);
  uint64_t v;
  if (m <= UINT32_MAX) {
    do {
      v = pcg64_next32(state) & mask;
    } while (v > m);
  } else {
    do {
      v = pcg64_next64(state) & mask;
    } while (v > m);
  }
  return v;
}

// Lemire's method on 64-bit outputs: an offset in [0, range) for range >= 2.
// The offset is the high half of output * range; a low half below range is
// drawn again while it is below (2^64 - range) mod range. The pending
// half-word is neither used nor changed.
inline uint64_t pcg64_lemire64(Pcg64State* state, uint64_t range) {
#ifdef VEMO_PCG64_HAS_INT128
  __extension__ typedef unsigned __int128 u128;
  u128 m = static_cast<u128>(pcg64_next64(state)) * range;
  uint64_t leftover = static_cast<uint64_t>(m);
  if (leftover < range) {
    const uint64_t threshold = (0 - range) % range;
    while (leftover < threshold) {
      m = static_cast<u128>(pcg64_next64(state)) * range;
      leftover = static_cast<uint64_t>(m);
    }
  }
  return static_cast<uint64_t>(m >> 64);
#else
  uint64_t x = pcg64_next64(state);
  uint64_t leftover = x * range;
  if (leftover < range) {
    const uint64_t threshold = (0 - range) % range;
    while (leftover < threshold) {
      x = pcg64_next64(state);
      leftover = x * range;
    }
  }
  return pcg64_mulhi_portable(x, range);
#endif
}

#endif
