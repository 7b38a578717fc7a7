// PCG64 (O'Neill, 2014): 128-bit LCG state with the XSL-RR output.
// Plain C++ over fixed-width integers; no R headers, so it can be tested alone.
#ifndef VEMO_PCG64_CORE_H
#define VEMO_PCG64_CORE_H

#include <cstdint>

struct Pcg64State {
  uint64_t state_hi;     // 128-bit state, high half
  uint64_t state_lo;     // 128-bit state, low half
  uint64_t inc_hi;       // 128-bit increment, high half
  uint64_t inc_lo;       // 128-bit increment, low half; always odd after seeding
  uint32_t has_spare32;  // 0 or 1: whether spare32 still holds an unreturned half-word
  uint32_t spare32;      // upper half of the last 64-bit output drawn by pcg64_next32
};

void pcg64_step(Pcg64State* state);
uint64_t pcg64_next64(Pcg64State* state);
uint32_t pcg64_next32(Pcg64State* state);
void pcg64_seed_u32(Pcg64State* state, uint32_t seed);

#endif
