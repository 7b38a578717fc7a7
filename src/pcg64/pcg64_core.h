// PCG64 (O'Neill, 2014): 128-bit LCG state with the XSL-RR output.
// Plain C++ over fixed-width integers; no R headers, so it can be tested alone.
//
// The 128-bit step uses the compiler's unsigned __int128 where there is one,
// and otherwise a portable version on 64-bit halves; both give the same bits.
// Define VEMO_PCG64_PORTABLE to force the portable version.
#ifndef VEMO_PCG64_CORE_H
#define VEMO_PCG64_CORE_H

#include <cstddef>
#include <cstdint>

#if defined(__SIZEOF_INT128__) && !defined(VEMO_PCG64_PORTABLE)
#define VEMO_PCG64_HAS_INT128 1
#endif

struct Pcg64State {
  uint64_t state_hi;     // 128-bit state, high half
  uint64_t state_lo;     // 128-bit state, low half
  uint64_t inc_hi;       // 128-bit increment, high half
  uint64_t inc_lo;       // 128-bit increment, low half; always odd after seeding
  uint32_t has_spare32;  // 0 or 1: whether spare32 still holds an unreturned half-word
  uint32_t spare32;      // upper half of the last 64-bit output drawn by pcg64_next32
};

constexpr uint64_t PCG64_MULT_HI = 0x2360ED051FC65DA4u;
constexpr uint64_t PCG64_MULT_LO = 0x4385DF649FCCF645u;

// High 64 bits of the 128-bit product a * b, from four 32x32->64 products.
inline uint64_t pcg64_mulhi_portable(uint64_t a, uint64_t b) {
  uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32;
  uint64_t b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
  uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  // At most 3 * (2^32 - 1): no overflow.
  uint64_t mid = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
  return p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32);
}

// state = state * multiplier + inc (mod 2^128) on 64-bit halves.
inline void pcg64_step_portable(Pcg64State* s) {
  uint64_t lo = s->state_lo * PCG64_MULT_LO;
  uint64_t hi = pcg64_mulhi_portable(s->state_lo, PCG64_MULT_LO) + s->state_hi * PCG64_MULT_LO +
                s->state_lo * PCG64_MULT_HI + s->inc_hi;
  uint64_t new_lo = lo + s->inc_lo;
  hi += new_lo < lo;  // carry out of the low half
  s->state_hi = hi;
  s->state_lo = new_lo;
}

#ifdef VEMO_PCG64_HAS_INT128
inline void pcg64_step_int128(Pcg64State* s) {
  __extension__ typedef unsigned __int128 u128;  // __extension__: no -Wpedantic warning
  u128 state = (static_cast<u128>(s->state_hi) << 64) | s->state_lo;
  u128 inc = (static_cast<u128>(s->inc_hi) << 64) | s->inc_lo;
  u128 mult = (static_cast<u128>(PCG64_MULT_HI) << 64) | PCG64_MULT_LO;
  state = state * mult + inc;
  s->state_hi = static_cast<uint64_t>(state >> 64);
  s->state_lo = static_cast<uint64_t>(state);
}
#endif

inline void pcg64_step(Pcg64State* state) {
#ifdef VEMO_PCG64_HAS_INT128
  pcg64_step_int128(state);
#else
  pcg64_step_portable(state);
#endif
}

// XSL-RR: fold the state's halves together and rotate by its top 6 bits.
inline uint64_t pcg64_output(uint64_t state_hi, uint64_t state_lo) {
  uint64_t x = state_hi ^ state_lo;
  unsigned rot = static_cast<unsigned>(state_hi >> 58);
  return (x >> rot) | (x << ((64u - rot) & 63u));
}

// The output is formed from the state after the step.
inline uint64_t pcg64_next64(Pcg64State* state) {
  pcg64_step(state);
  return pcg64_output(state->state_hi, state->state_lo);
}

// One 64-bit output serves two draws: low half now, high half next time.
inline uint32_t pcg64_next32(Pcg64State* state) {
  if (state->has_spare32) {
    state->has_spare32 = 0;
    return state->spare32;
  }
  uint64_t x = pcg64_next64(state);
  state->spare32 = static_cast<uint32_t>(x >> 32);
  state->has_spare32 = 1;
  return static_cast<uint32_t>(x);
}

// Bulk draws. Each leaves the record exactly as n calls of pcg64_next64
// would, and neither uses nor changes the spare half-word.
//
// One step depends on the last (a 128-bit multiply-add), so a plain loop
// waits on the multiplier for every output. These run several interleaved
// copies of the generator instead, each a fixed number of outputs apart and
// jumping that many steps at once, which gives the same sequence.

// out[i] = the i-th next 64-bit output.
void pcg64_fill_next64(Pcg64State* state, uint64_t* out, std::size_t n);

// out[i] = (i-th next output >> 11) * 2^-53: 53 random bits in [0, 1).
void pcg64_fill_doubles(Pcg64State* state, double* out, std::size_t n);

// out[2i] and out[2i + 1] = the low and high halves of the i-th next output,
// in the order pcg64_next32 hands them out.
void pcg64_fill_halves(Pcg64State* state, uint32_t* out, std::size_t n);

// Integers in [low, low + range) by Lemire's nearly divisionless method on
// 32-bit draws: the top half of draw * range is the offset, rejected only
// when the low half falls below (2^32 - range) mod range.
struct Pcg64Lemire {
  uint32_t low;             // lower bound as a 32-bit word
  uint32_t range;           // 1 to 2^32 - 1
  uint32_t threshold;       // (2^32 - range) mod range, once has_threshold is set
  uint32_t has_threshold;   // 0 or 1: the remainder is worked out at most once
};

// out[i] = low + offset, read as signed, each draw taken as pcg64_next32
// would give it: the spare half-word comes first, and the record (spare
// included) ends exactly as the one-at-a-time draws leave it.
void pcg64_fill_lemire(Pcg64State* state, int32_t* out, std::size_t n, Pcg64Lemire* lemire);

// The ways the bulk draws can run. The functions above take the fastest the
// processor has; the _via forms run a given one (or the general one if the
// processor lacks it), so tests can hold each against the plain stream.
enum Pcg64Path {
  PCG64_PATH_LANES,   // four copies in general-purpose registers, anywhere
  PCG64_PATH_AVX2,    // eight copies in 256-bit vectors, x86-64 only
  PCG64_PATH_AVX512,  // sixteen copies in 512-bit vectors, x86-64 only
};
bool pcg64_path_available(Pcg64Path path);
void pcg64_fill_next64_via(Pcg64Path path, Pcg64State* state, uint64_t* out, std::size_t n);
void pcg64_fill_doubles_via(Pcg64Path path, Pcg64State* state, double* out, std::size_t n);
void pcg64_fill_halves_via(Pcg64Path path, Pcg64State* state, uint32_t* out, std::size_t n);
void pcg64_fill_lemire_via(Pcg64Path path, Pcg64State* state, int32_t* out, std::size_t n,
                           Pcg64Lemire* lemire);

// The first stages of seeding, exposed so they can be checked on their own:
// the entropy pool after mixing and the four 64-bit words built from it
// (v[0], v[1] make the starting state, v[2], v[3] the stream).
void pcg64_seed_expand(uint32_t seed, uint32_t pool[4], uint64_t v[4]);

// Sets every field, discarding any pending half-word.
void pcg64_seed_u32(Pcg64State* state, uint32_t seed);

#endif
