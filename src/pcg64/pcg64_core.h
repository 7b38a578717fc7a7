// PCG64 for the package's routines: the engine itself is the public header
// (inst/include/vemo/pcg64.h); here are the bulk draws that fill vectors.
#ifndef VEMO_PCG64_CORE_H
#define VEMO_PCG64_CORE_H

#include <cstddef>
#include <cstdint>

#include <vemo/pcg64.h>

using vemo::PCG64_MULT_HI;
using vemo::PCG64_MULT_LO;
using vemo::Pcg64State;
using vemo::pcg64_mulhi_portable;
using vemo::pcg64_next32;
using vemo::pcg64_next64;
using vemo::pcg64_output;
using vemo::pcg64_seed_expand;
using vemo::pcg64_seed_u32;
using vemo::pcg64_step;
using vemo::pcg64_step_portable;
#ifdef VEMO_PCG64_HAS_INT128
using vemo::pcg64_step_int128;
#endif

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

// The ways the bulk draws can run. The functions above take the fastest of
// those the library loaded with (simd.h); the _via forms run a given one (or
// the general one if the processor lacks it), so tests can hold each against
// the plain stream. pcg64_path_available(): whether the processor has a path
// and this build carries it.
enum Pcg64Path {
  PCG64_PATH_LANES,   // four copies in general-purpose registers, anywhere
  PCG64_PATH_AVX2,    // eight copies in 256-bit vectors, x86-64 only
  PCG64_PATH_AVX512,  // sixteen copies in 512-bit vectors, x86-64 only
};
bool pcg64_path_available(Pcg64Path path);
Pcg64Path pcg64_path();  // the one the fills take
void pcg64_fill_next64_via(Pcg64Path path, Pcg64State* state, uint64_t* out, std::size_t n);
void pcg64_fill_doubles_via(Pcg64Path path, Pcg64State* state, double* out, std::size_t n);
void pcg64_fill_halves_via(Pcg64Path path, Pcg64State* state, uint32_t* out, std::size_t n);
void pcg64_fill_lemire_via(Pcg64Path path, Pcg64State* state, int32_t* out, std::size_t n,
                           Pcg64Lemire* lemire);

#endif
