// Integers below a bound by bit-length rejection: draw as many high bits as
// the bound has and retry until the candidate is below it. No division in the
// loop, and only whole 32-bit outputs are consumed.
#ifndef VEMO_MT_BOUNDED_H
#define VEMO_MT_BOUNDED_H

#include <cstdint>

#include "mt/mt_core.h"

// Position of the highest set bit plus one; x must be at least 1.
inline int mt_bit_length(uint64_t x) {
#if defined(__GNUC__) || defined(__clang__)
  return 64 - __builtin_clzll(x);
#else
  int k = 0;
  while (x != 0) {
    x >>= 1;
    ++k;
  }
  return k;
#endif
}

// A draw below bound, 2 <= bound <= 2^32 - 1: one output per candidate, its
// top k bits (shift 32 - k is 0..30 here, never a full-width shift).
inline uint32_t mt_below32(MtState* state, uint32_t bound) {
  const int shift = 32 - mt_bit_length(bound);
  uint32_t candidate;
  do {
    candidate = mt_next32(state) >> shift;
  } while (candidate >= bound);
  return candidate;
}

// A draw below bound, 2^32 <= bound <= 2^63: two outputs per candidate, the
// first as the low word, then the top k - 32 bits of the second as the high
// part (shift 64 - k is 1..31).
inline uint64_t mt_below64(MtState* state, uint64_t bound) {
  const int shift = 64 - mt_bit_length(bound);
  uint64_t candidate;
  do {
    const uint32_t lo = mt_next32(state);
    const uint32_t hi = mt_next32(state) >> shift;
    candidate = (static_cast<uint64_t>(hi) << 32) | lo;
  } while (candidate >= bound);
  return candidate;
}

// A draw below any bound from 2 to 2^63.
inline uint64_t mt_below(MtState* state, uint64_t bound) {
  if (bound <= UINT32_MAX) return mt_below32(state, static_cast<uint32_t>(bound));
  return mt_below64(state, bound);
}

#endif
