#include "pcg64/pcg64_core.h"

namespace {

// Seeding hash: a running multiplier (hc) scrambles each pool word, then the
// words are mixed into each other so every bit of the seed reaches every word.
constexpr uint32_t HASH_INIT_A = 0x43B0D7E5u;
constexpr uint32_t HASH_MULT_A = 0x931E8875u;
constexpr uint32_t MIX_MULT_L = 0xCA01F9DDu;
constexpr uint32_t MIX_MULT_R = 0x4973F715u;
constexpr uint32_t HASH_INIT_B = 0x8B51F9DDu;
constexpr uint32_t HASH_MULT_B = 0x58F38DEDu;
constexpr int XSHIFT = 16;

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

}  // namespace

void pcg64_seed_expand(uint32_t seed, uint32_t pool[4], uint64_t v[4]) {
  uint32_t hc = HASH_INIT_A;
  pool[0] = pool_hash(seed, &hc);
  for (int i = 1; i < 4; ++i) pool[i] = pool_hash(0, &hc);
  for (int src = 0; src < 4; ++src) {
    for (int dst = 0; dst < 4; ++dst) {
      if (src != dst) pool[dst] = pool_mix(pool[dst], pool_hash(pool[src], &hc));
    }
  }

  uint32_t hb = HASH_INIT_B;
  uint32_t w[8];
  for (int i = 0; i < 8; ++i) {
    uint32_t x = pool[i % 4] ^ hb;
    hb *= HASH_MULT_B;
    x *= hb;
    w[i] = x ^ (x >> XSHIFT);
  }
  for (int k = 0; k < 4; ++k) v[k] = w[2 * k] | (static_cast<uint64_t>(w[2 * k + 1]) << 32);
}

void pcg64_seed_u32(Pcg64State* state, uint32_t seed) {
  uint32_t pool[4];
  uint64_t v[4];
  pcg64_seed_expand(seed, pool, v);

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
