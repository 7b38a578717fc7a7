// Moving a PCG64 stream by any number of steps at once. k steps of the LCG
// s -> a s + c are one affine map s -> A s + G c, with A = a^k and G = 1 + a
// + ... + a^(k-1); both depend on the multiplier alone. For k = 2^j they are
// tabulated at compile time, and any k is the product of the maps for its
// set bits (Brown, "Random number generation with arbitrary strides",
// 1994), so a 128-bit distance costs at most 128 pairs of independent
// multiplies.
#ifndef VEMO_PCG64_ADVANCE_H
#define VEMO_PCG64_ADVANCE_H

#include "pcg64/pcg64_core.h"
#include "pcg64/pcg64_u128.h"

// The odd integer nearest 2^128 / golden ratio: jumps of this size spread
// streams evenly around the period.
constexpr U128 PCG64_JUMP{0x9E3779B97F4A7C15u, 0xF39CC0605CEDC835u};

namespace pcg64_advance_detail {

// x * m + c (mod 2^128) on 32-bit limbs, for the compile-time table.
constexpr U128 mul_add_const(U128 x, U128 m, U128 c) {
  const uint64_t xs[4] = {x.lo & 0xFFFFFFFFu, x.lo >> 32, x.hi & 0xFFFFFFFFu, x.hi >> 32};
  const uint64_t ms[4] = {m.lo & 0xFFFFFFFFu, m.lo >> 32, m.hi & 0xFFFFFFFFu, m.hi >> 32};
  uint64_t limbs[4] = {c.lo & 0xFFFFFFFFu, c.lo >> 32, c.hi & 0xFFFFFFFFu, c.hi >> 32};
  for (int i = 0; i < 4; ++i) {
    uint64_t carry = 0;
    for (int j = 0; i + j < 4; ++j) {
      const uint64_t t = xs[i] * ms[j] + limbs[i + j] + carry;  // below 2^64
      limbs[i + j] = t & 0xFFFFFFFFu;
      carry = t >> 32;
    }
  }
  return {limbs[2] | (limbs[3] << 32), limbs[0] | (limbs[1] << 32)};
}

struct Powers {
  U128 mult[128];  // a^(2^j)
  U128 sum[128];   // 1 + a + ... + a^(2^j - 1)
};

constexpr Powers make_powers() {
  Powers p{};
  U128 mult = PCG64_MULT, sum{0, 1};
  for (int j = 0; j < 128; ++j) {
    p.mult[j] = mult;
    p.sum[j] = sum;
    sum = mul_add_const(sum, mult, sum);  // G_2k = G_k (a^k + 1)
    mult = mul_add_const(mult, mult, {0, 0});
  }
  return p;
}

inline constexpr Powers POWERS = make_powers();

}  // namespace pcg64_advance_detail

// Moves the state as if `delta` (mod 2^128) 64-bit outputs had been drawn;
// a pending half-word is discarded, since it came from the old position.
inline void pcg64_advance(Pcg64State* state, U128 delta) {
  using pcg64_advance_detail::POWERS;
  U128 mult{0, 1}, sum{0, 0};
  const U128 zero{0, 0};
  for (int j = 0; j < 128; ++j) {
    const uint64_t word = j < 64 ? delta.lo : delta.hi;
    if ((word >> (j & 63)) & 1u) {
      mult = u128_mul_add(mult, POWERS.mult[j], zero);
      sum = u128_mul_add(sum, POWERS.mult[j], POWERS.sum[j]);
    }
  }
  const U128 inc{state->inc_hi, state->inc_lo};
  const U128 plus = u128_mul_add(sum, inc, zero);
  const U128 s = u128_mul_add({state->state_hi, state->state_lo}, mult, plus);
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
