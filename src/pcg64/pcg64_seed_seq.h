// PCG64 seeding from any number of 32-bit entropy words and an optional spawn
// key. The entropy pool hashes four words, mixes them into each other, then
// folds every further word into all four; one entropy word and no key is the
// package's original single-word seeding, bit for bit.
#ifndef VEMO_PCG64_SEED_SEQ_H
#define VEMO_PCG64_SEED_SEQ_H

#include <cstddef>
#include <cstdint>

#include "pcg64/pcg64_core.h"

namespace pcg64_seeding {

constexpr uint32_t HASH_INIT_A = 0x43B0D7E5u;
constexpr uint32_t HASH_MULT_A = 0x931E8875u;
constexpr uint32_t MIX_MULT_L = 0xCA01F9DDu;
constexpr uint32_t MIX_MULT_R = 0x4973F715u;
constexpr uint32_t HASH_INIT_B = 0x8B51F9DDu;
constexpr uint32_t HASH_MULT_B = 0x58F38DEDu;
constexpr int XSHIFT = 16;

// The running multiplier hc scrambles each word it hashes.
inline uint32_t pool_hash(uint32_t v, uint32_t* hc) {
  v ^= *hc;
  *hc *= HASH_MULT_A;
  v *= *hc;
  return v ^ (v >> XSHIFT);
}

inline uint32_t pool_mix(uint32_t x, uint32_t y) {
  uint32_t r = MIX_MULT_L * x - MIX_MULT_R * y;
  return r ^ (r >> XSHIFT);
}

}  // namespace pcg64_seeding

// The assembled entropy: the entropy words, padded with zeros to four when a
// spawn key follows (so that a key never reads as entropy), then the key.
struct Pcg64SeedWords {
  const uint32_t* entropy;
  std::size_t n_entropy;  // at least 1
  const uint32_t* key;
  std::size_t n_key;      // may be 0

  std::size_t padded_entropy() const {
    return n_key > 0 && n_entropy < 4 ? 4 : n_entropy;
  }
  std::size_t length() const { return padded_entropy() + n_key; }
  uint32_t at(std::size_t i) const {
    if (i < n_entropy) return entropy[i];
    std::size_t padded = padded_entropy();
    return i < padded ? 0u : key[i - padded];
  }
};

// The entropy pool while words are folded in, and its running multiplier.
struct Pcg64SeedPool {
  uint32_t pool[4];
  uint32_t hc;
};

// Hashes the first four words (zeros where there are fewer) and mixes them
// into each other.
inline void pcg64_seed_pool_start(const Pcg64SeedWords& words, Pcg64SeedPool* p) {
  using namespace pcg64_seeding;
  const std::size_t length = words.length();
  p->hc = HASH_INIT_A;
  for (std::size_t i = 0; i < 4; ++i) p->pool[i] = pool_hash(i < length ? words.at(i) : 0u, &p->hc);
  for (int src = 0; src < 4; ++src) {
    for (int dst = 0; dst < 4; ++dst) {
      if (src != dst) p->pool[dst] = pool_mix(p->pool[dst], pool_hash(p->pool[src], &p->hc));
    }
  }
}

// Folds words [from, to) into all four, for from >= 4: a long seed can be
// taken in slices, in order.
inline void pcg64_seed_pool_fold(const Pcg64SeedWords& words, Pcg64SeedPool* p, std::size_t from,
                                 std::size_t to) {
  using namespace pcg64_seeding;
  for (std::size_t src = from; src < to; ++src) {
    const uint32_t word = words.at(src);
    for (int dst = 0; dst < 4; ++dst) p->pool[dst] = pool_mix(p->pool[dst], pool_hash(word, &p->hc));
  }
}

// The four 64-bit words built from the mixed pool (v[0], v[1] make the
// starting state, v[2], v[3] the stream).
inline void pcg64_seed_pool_finish(const Pcg64SeedPool& p, uint64_t v[4]) {
  using namespace pcg64_seeding;
  uint32_t hb = HASH_INIT_B;
  uint32_t w[8];
  for (int i = 0; i < 8; ++i) {
    uint32_t x = p.pool[i % 4] ^ hb;
    hb *= HASH_MULT_B;
    x *= hb;
    w[i] = x ^ (x >> XSHIFT);
  }
  for (int k = 0; k < 4; ++k) v[k] = w[2 * k] | (static_cast<uint64_t>(w[2 * k + 1]) << 32);
}

// The entropy pool after mixing, and the four 64-bit words built from it.
inline void pcg64_seed_words_expand(const Pcg64SeedWords& words, uint32_t pool[4], uint64_t v[4]) {
  Pcg64SeedPool p;
  pcg64_seed_pool_start(words, &p);
  pcg64_seed_pool_fold(words, &p, 4, words.length());
  pcg64_seed_pool_finish(p, v);
  for (int i = 0; i < 4; ++i) pool[i] = p.pool[i];
}

// Sets every field from v[0..3], discarding any pending half-word.
inline void pcg64_seed_from_v(Pcg64State* state, const uint64_t v[4]) {
  // inc = (initseq << 1) | 1 with initseq = v[2]:v[3].
  state->inc_hi = (v[2] << 1) | (v[3] >> 63);
  state->inc_lo = (v[3] << 1) | 1u;
  state->state_hi = 0;
  state->state_lo = 0;
  pcg64_step(state);
  // state += initstate (v[0]:v[1]), carrying into the high half.
  uint64_t lo = state->state_lo + v[1];
  state->state_hi += v[0] + (lo < v[1]);
  state->state_lo = lo;
  pcg64_step(state);
  state->has_spare32 = 0;
  state->spare32 = 0;
}

inline void pcg64_seed_words(Pcg64State* state, const Pcg64SeedWords& words) {
  uint32_t pool[4];
  uint64_t v[4];
  pcg64_seed_words_expand(words, pool, v);
  pcg64_seed_from_v(state, v);
}

#endif
