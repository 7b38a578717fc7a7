// Masked rejection beyond 32 bits: offsets up to 2^54 from the low bits of
// MT19937 outputs under the smallest all-ones mask that covers the range.
#ifndef VEMO_MT_MASKED_H
#define VEMO_MT_MASKED_H

#include <cstdint>

#include "bits.h"
#include "mt/mt_core.h"

// An offset in [0, r] for 1 <= r <= 2^32 - 1: one output per candidate.
inline uint32_t mt_masked32(MtState* state, uint32_t r, uint32_t mask) {
  uint32_t v;
  do {
    v = mt_next32(state) & mask;
  } while (v > r);
  return v;
}

// An offset in [0, r] for r >= 2^32: each candidate is a 64-bit word of two
// outputs, the first as the high half, under the mask.
inline uint64_t mt_masked64(MtState* state, uint64_t r, uint64_t mask) {
  uint64_t v;
  do {
    const uint64_t hi = mt_next32(state);
    const uint64_t lo = mt_next32(state);
    v = ((hi << 32) | lo) & mask;
  } while (v > r);
  return v;
}

#endif
