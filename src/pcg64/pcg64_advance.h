// Moving a PCG64 stream by any number of steps at once. k steps of the LCG
// state * a + c are one affine map state * A + C; square-and-multiply builds
// A and C from the bits of k (Brown, "Random number generation with
// arbitrary strides", 1994), so any 128-bit distance costs 128 rounds.
#ifndef VEMO_PCG64_ADVANCE_H
#define VEMO_PCG64_ADVANCE_H

#include "pcg64/pcg64_core.h"
#include "pcg64/pcg64_u128.h"

// The odd integer nearest 2^128 / golden ratio: jumps of this size spread
// streams evenly around the period.
constexpr U128 PCG64_JUMP{0x9E3779B97F4A7C15u, 0xF39CC0605CEDC835u};

// Moves the state as if `delta` (mod 2^128) 64-bit outputs had been drawn;
// a pending half-word is discarded, since it came from the old position.
inline void pcg64_advance(Pcg64State* state, U128 delta) {
  U128 acc_mult{0, 1}, acc_plus{0, 0};
  U128 mult = PCG64_MULT, plus{state->inc_hi, state->inc_lo};
  const U128 zero{0, 0};
  for (int bit = 0; bit < 128; ++bit) {
    const uint64_t word = bit < 64 ? delta.lo : delta.hi;
    if ((word >> (bit & 63)) & 1u) {
      acc_mult = u128_mul_add(acc_mult, mult, zero);
      acc_plus = u128_mul_add(acc_plus, mult, plus);
    }
    // The map applied twice: (a, c) -> (a^2, (a + 1) c).
    plus = u128_mul_add(mult, plus, plus);
    mult = u128_mul_add(mult, mult, zero);
  }
  const U128 s = u128_mul_add({state->state_hi, state->state_lo}, acc_mult, acc_plus);
  state->state_hi = s.hi;
  state->state_lo = s.lo;
  state->has_spare32 = 0;
  state->spare32 = 0;
}

// jumps * PCG64_JUMP steps (mod 2^128).
inline void pcg64_jump(Pcg64State* state, U128 jumps) {
  pcg64_advance(state, u128_mul_add(jumps, PCG64_JUMP, {0, 0}));
}

#endif
