#include "pcg64/pcg64_core.h"

#include "pcg64/pcg64_seed_seq.h"

// A single seed is the one-word entropy pool without a spawn key.
void pcg64_seed_expand(uint32_t seed, uint32_t pool[4], uint64_t v[4]) {
  pcg64_seed_words_expand(Pcg64SeedWords{&seed, 1, nullptr, 0}, pool, v);
}

void pcg64_seed_u32(Pcg64State* state, uint32_t seed) {
  pcg64_seed_words(state, Pcg64SeedWords{&seed, 1, nullptr, 0});
}
