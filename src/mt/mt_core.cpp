#include "mt/mt_core.h"

namespace {

constexpr uint32_t MATRIX_A = 0x9908B0DFu;
constexpr uint32_t UPPER_MASK = 0x80000000u;
constexpr uint32_t LOWER_MASK = 0x7FFFFFFFu;

inline uint32_t twist(uint32_t upper_from, uint32_t lower_from, uint32_t far) {
  uint32_t y = (upper_from & UPPER_MASK) | (lower_from & LOWER_MASK);
  return far ^ (y >> 1) ^ ((y & 1u) ? MATRIX_A : 0u);
}

}  // namespace

void mt_seed_scalar(MtState* state, uint32_t seed) {
  uint32_t* w = state->words;
  w[0] = seed;
  for (uint32_t i = 1; i < MT_N; ++i) {
    w[i] = 1812433253u * (w[i - 1] ^ (w[i - 1] >> 30)) + i;
  }
  state->index = MT_N;
}

void mt_seed_key(MtState* state, const uint32_t* key, int32_t key_length) {
  uint32_t* w = state->words;
  mt_seed_scalar(state, 19650218u);
  uint32_t i = 1, j = 0;
  int32_t steps = key_length > MT_N ? key_length : MT_N;
  for (; steps > 0; --steps) {
    w[i] = (w[i] ^ ((w[i - 1] ^ (w[i - 1] >> 30)) * 1664525u)) + key[j] + j;
    ++i;
    ++j;
    if (i >= MT_N) {
      w[0] = w[MT_N - 1];
      i = 1;
    }
    if (j >= static_cast<uint32_t>(key_length)) j = 0;
  }
  for (steps = MT_N - 1; steps > 0; --steps) {
    w[i] = (w[i] ^ ((w[i - 1] ^ (w[i - 1] >> 30)) * 1566083941u)) - i;
    ++i;
    if (i >= MT_N) {
      w[0] = w[MT_N - 1];
      i = 1;
    }
  }
  w[0] = 0x80000000u;
  state->has_cached_normal = 0;
  state->cached_normal = 0.0;
}

// The three loops read words that earlier steps of the same pass replaced,
// exactly as the element-by-element definition does.
void mt_regenerate(MtState* state) {
  uint32_t* w = state->words;
  int k = 0;
  for (; k < MT_N - MT_M; ++k) w[k] = twist(w[k], w[k + 1], w[k + MT_M]);
  for (; k < MT_N - 1; ++k) w[k] = twist(w[k], w[k + 1], w[k + MT_M - MT_N]);
  w[MT_N - 1] = twist(w[MT_N - 1], w[0], w[MT_M - 1]);
  state->index = 0;
}
