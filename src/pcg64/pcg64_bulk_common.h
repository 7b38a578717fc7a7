// What every way of making PCG64 outputs in bulk shares: the step, the jump
// of several steps at once, and how an output is written. Included by the
// bulk draws (pcg64_bulk.cpp) and their vector-width template
// (pcg64_bulk_simd.h).
#ifndef VEMO_PCG64_BULK_COMMON_H
#define VEMO_PCG64_BULK_COMMON_H

#include <cstddef>
#include <cstdint>

#include "pcg64/pcg64_core.h"
#include "pcg64/pcg64_u128.h"

namespace pcg64_bulk {

inline U128 mul_add(U128 x, U128 m, U128 c) { return u128_mul_add(x, m, c); }

constexpr U128 MULT = PCG64_MULT;

// L steps as one affine map: state * jump.mult + jump.inc.
struct Jump {
  U128 mult;
  U128 inc;
};

inline Jump jump_of(U128 inc, int steps) {
  Jump j{MULT, inc};
  for (int k = 1; k < steps; ++k) {
    j.mult = mul_add(j.mult, MULT, {0, 0});
    j.inc = mul_add(j.inc, MULT, inc);
  }
  return j;
}

// What the bulk draws write for output i.
enum Kind { NEXT64, DOUBLES, HALVES };

// x >> 11 < 2^53 converts exactly; through int64_t the compiler needs no
// fix-up for values at or above 2^63.
inline double unit_double(uint64_t x) {
  return static_cast<double>(static_cast<int64_t>(x >> 11)) * (1.0 / 9007199254740992.0);
}

template <Kind K, class T>
inline void put(T* out, std::size_t i, uint64_t x) {
  if constexpr (K == NEXT64) {
    out[i] = x;
  } else if constexpr (K == DOUBLES) {
    out[i] = unit_double(x);
  } else {
    out[2 * i] = static_cast<uint32_t>(x);
    out[2 * i + 1] = static_cast<uint32_t>(x >> 32);
  }
}

inline uint64_t output(U128 s) { return pcg64_output(s.hi, s.lo); }

}  // namespace pcg64_bulk

#endif
