// Base R's uniform (and normal) generator drawing from a vemo stream, through
// R's interface for a user-supplied generator (?Random.user). R copies each
// kind's seed words to .Random.seed after every use of its generator and
// back before the next, so those words are the whole state, and any integers
// at all may arrive in them (a hand-edited or damaged .Random.seed): each
// kind reads them so that every pattern is a valid generator.
//
// src/host/base_rng.cpp holds R's entry points and the kind in use; each
// kind's words and draws are in src/mt/ffi_mt_base_rng.cpp and
// src/pcg64/ffi_pcg64_base_rng.cpp.
#ifndef VEMO_HOST_BASE_RNG_H
#define VEMO_HOST_BASE_RNG_H

#include <cstdint>

#include "mt/mt_core.h"
#include "pcg64/pcg64_core.h"

// How many 32-bit words R keeps for each kind (R allows at most 625).
constexpr int MT_BASE_WORDS = MT_N + 1;  // the 624 words, then the position
constexpr int PCG64_BASE_WORDS = 10;     // state, increment, pending flag, half-word

// The words R copies, MT_BASE_WORDS or PCG64_BASE_WORDS of them.
int* mt_base_words();
int* pcg64_base_words();

// The next uniform double, exactly mt_random()'s or pcg64_random()'s.
double mt_base_uniform();
double pcg64_base_uniform();

// The ziggurat normal deviate of pcg64_normal().
double pcg64_base_normal();

// Seeding as mt19937(seed) or pcg64(seed) would, from set.seed()'s integer.
void mt_base_seed(int32_t seed);
void pcg64_base_seed(int32_t seed);

// The state to continue from: a generator's record, in, or base R's words
// as the next draw will read them, out.
void mt_base_set(const MtState* from);
void pcg64_base_set(const Pcg64State* from);
void mt_base_get(MtState* to);
void pcg64_base_get(Pcg64State* to);

#endif
