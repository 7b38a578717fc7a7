// 128-bit unsigned arithmetic on (high, low) halves for the PCG64 jumps, on
// the same two paths as pcg64_step.
#ifndef VEMO_PCG64_U128_H
#define VEMO_PCG64_U128_H

#include <cstdint>

#include "pcg64/pcg64_core.h"

struct U128 {
  uint64_t hi;
  uint64_t lo;
};

// x * m + c (mod 2^128).
inline U128 u128_mul_add(U128 x, U128 m, U128 c) {
#ifdef VEMO_PCG64_HAS_INT128
  __extension__ typedef unsigned __int128 u128;
  u128 r = ((static_cast<u128>(x.hi) << 64) | x.lo) * ((static_cast<u128>(m.hi) << 64) | m.lo) +
           ((static_cast<u128>(c.hi) << 64) | c.lo);
  return {static_cast<uint64_t>(r >> 64), static_cast<uint64_t>(r)};
#else
  uint64_t lo = x.lo * m.lo;
  uint64_t hi = pcg64_mulhi_portable(x.lo, m.lo) + x.hi * m.lo + x.lo * m.hi + c.hi;
  uint64_t new_lo = lo + c.lo;
  hi += new_lo < lo;
  return {hi, new_lo};
#endif
}

inline constexpr U128 PCG64_MULT{PCG64_MULT_HI, PCG64_MULT_LO};

#endif
