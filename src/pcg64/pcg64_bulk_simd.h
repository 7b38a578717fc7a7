// The vector body of the bulk PCG64 draws, for any vector width. `Ops` names
// the width's lane operations:
//   vec, LANES             the vector of 64-bit lanes, and how many it holds
//   mul32(r, a, b)         r = full 64-bit products of the low 32 bits of each lane
//   output(r, hi, lo)      r = XSL-RR of each lane's state
//   store_doubles(out, x)  out[0 .. LANES) = (x >> 11) * 2^-53
//   lemire_words(even, odd, range, low, out) -> for the products of the even
//                          and odd 32-bit draws with range, the mask of those
//                          whose low word (leftover) is below range; writes
//                          low + high word (offset) for each to out
// Nothing here names an instruction set. Each width's entry points (in
// pcg64_bulk.cpp) carry its target attribute and `flatten`, which inlines
// this body and the width's operations into them, so the whole loop is
// compiled for that width alone (the processor is asked only at run time).
// Vectors cross the operations by reference, whose calling convention no
// instruction set changes, so a build that inlines nothing (-O0) is still
// right, only slower.
#ifndef VEMO_PCG64_BULK_SIMD_H
#define VEMO_PCG64_BULK_SIMD_H

#include <cstring>

#include "pcg64/pcg64_bulk_common.h"

namespace pcg64_bulk {

template <class Ops>
struct Simd {
  using vec = typename Ops::vec;
  static constexpr int LANES = Ops::LANES;

  struct JumpV {
    vec mult_lo;     // low half of the multiplier in every lane
    vec mult_lo_32;  // its top 32 bits, for the 32 x 32-bit products
    vec mult_hi;
    vec inc_lo;
    vec inc_hi;
  };

  // Each lane: state * mult + inc (mod 2^128). The full product of the low
  // halves is built from four 32 x 32-bit products (no instruction gives the
  // high 64 bits of a 64-bit product); the cross terms need only their low 64.
  static void step(vec* hi, vec* lo, const JumpV& j) {
    const vec lo_32 = *lo >> 32;
    vec p00, p01, p10, p11;
    Ops::mul32(p00, *lo, j.mult_lo);
    Ops::mul32(p01, *lo, j.mult_lo_32);
    Ops::mul32(p10, lo_32, j.mult_lo);
    Ops::mul32(p11, lo_32, j.mult_lo_32);
    // Partial sums that stay below 2^64: (2^32 - 1)^2 + 2^32 - 1 < 2^64.
    const vec t = p10 + (p00 >> 32);
    const vec u = p01 + (t & 0xFFFFFFFFu);
    const vec prod_hi = p11 + (t >> 32) + (u >> 32);
    const vec prod_lo = (u << 32) | (p00 & 0xFFFFFFFFu);
    const vec new_lo = prod_lo + j.inc_lo;
    // A comparison gives -1 in the lanes where the low half carried.
    const vec carried = reinterpret_cast<vec>(new_lo < j.inc_lo);
    *hi = prod_hi + *hi * j.mult_lo + *lo * j.mult_hi + j.inc_hi - carried;
    *lo = new_lo;
  }

  // Outputs i .. i + LANES - 1 of the lanes' states. Halves are the 64-bit
  // outputs stored as they are: x86 is little-endian, so each low half comes
  // first.
  template <Kind K, class T>
  static void put_lanes(T* out, std::size_t i, const vec& hi, const vec& lo) {
    vec x;
    Ops::output(x, hi, lo);
    if constexpr (K == NEXT64) {
      std::memcpy(out + i, &x, sizeof x);
    } else if constexpr (K == DOUBLES) {
      Ops::store_doubles(out + i, x);
    } else {
      std::memcpy(out + 2 * i, &x, sizeof x);
    }
  }

  // 2 * LANES copies, in two vectors so that one's multiplies overlap the
  // other's; n must be at least 2 * LANES.
  template <Kind K, class T>
  static void fill(Pcg64State* state, T* out, std::size_t n) {
    constexpr int COPIES = 2 * LANES;
    const U128 inc{state->inc_hi, state->inc_lo};
    uint64_t his[COPIES], los[COPIES];
    U128 s{state->state_hi, state->state_lo};
    for (int k = 0; k < COPIES; ++k) {
      s = mul_add(s, MULT, inc);
      his[k] = s.hi;
      los[k] = s.lo;
    }
    const Jump jump = jump_of(inc, COPIES);
    const vec zero = {};
    const JumpV j{zero + jump.mult.lo, zero + (jump.mult.lo >> 32), zero + jump.mult.hi,
                  zero + jump.inc.lo, zero + jump.inc.hi};
    vec hi0, lo0, hi1, lo1;
    std::memcpy(&hi0, his, sizeof hi0);
    std::memcpy(&lo0, los, sizeof lo0);
    std::memcpy(&hi1, his + LANES, sizeof hi1);
    std::memcpy(&lo1, los + LANES, sizeof lo1);

    // Whole rounds that leave 1 to COPIES outputs, taken from the copies.
    const std::size_t rounds = (n - 1) / COPIES;
    for (std::size_t r = 0; r < rounds; ++r) {
      put_lanes<K>(out, COPIES * r, hi0, lo0);
      put_lanes<K>(out, COPIES * r + LANES, hi1, lo1);
      step(&hi0, &lo0, j);
      step(&hi1, &lo1, j);
    }
    std::memcpy(his, &hi0, sizeof hi0);
    std::memcpy(los, &lo0, sizeof lo0);
    std::memcpy(his + LANES, &hi1, sizeof hi1);
    std::memcpy(los + LANES, &lo1, sizeof lo1);
    const std::size_t done = COPIES * rounds, left = n - done;
    for (std::size_t k = 0; k < left; ++k) put<K>(out, done + k, pcg64_output(his[k], los[k]));
    state->state_hi = his[left - 1];
    state->state_lo = los[left - 1];
  }

  // Integers from the draws h[0..run) for as long as each first draw is
  // accepted (its leftover is not below range), 2 * LANES at a time. Returns
  // how many were done; the rest, fewer than 2 * LANES or starting at a draw
  // that needs a closer look, are left to the caller, who then overwrites
  // what this wrote for them.
  static std::size_t lemire_run(const uint32_t* h, std::size_t run, int32_t* out, uint32_t low,
                                uint32_t range) {
    constexpr std::size_t DRAWS = 2 * LANES;
    const vec range64 = vec{} + range;
    std::size_t k = 0;
    for (; run - k >= DRAWS; k += DRAWS) {
      vec x, even, odd;
      std::memcpy(&x, h + k, sizeof x);
      Ops::mul32(even, x, range64);
      Ops::mul32(odd, x >> 32, range64);
      const unsigned below = Ops::lemire_words(even, odd, range, low, out + k);
      if (below != 0) return k + static_cast<std::size_t>(__builtin_ctz(below));
    }
    return k;
  }
};

}  // namespace pcg64_bulk

#endif
