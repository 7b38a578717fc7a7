#include "mt/mt_core.h"

#include <cstring>

namespace {

constexpr uint32_t MATRIX_A = 0x9908B0DFu;
constexpr uint32_t UPPER_MASK = 0x80000000u;
constexpr uint32_t LOWER_MASK = 0x7FFFFFFFu;

inline uint32_t twist(uint32_t upper_from, uint32_t lower_from, uint32_t far) {
  uint32_t y = (upper_from & UPPER_MASK) | (lower_from & LOWER_MASK);
  return far ^ (y >> 1) ^ ((y & 1u) ? MATRIX_A : 0u);
}

// Four words at a time through GCC/clang vector extensions: plain lane-wise
// integer operations, SSE2 on x86-64 and NEON on arm64 at the default flags,
// with the same results lane by lane as the scalar code. Memory is accessed
// through memcpy, so alignment and aliasing stay as for plain arrays.
// VEMO_MT_SCALAR builds the plain loops alone (to test them).
#if (defined(__GNUC__) || defined(__clang__)) && !defined(VEMO_MT_SCALAR)
#define VEMO_MT_VECTOR 1

typedef uint32_t u32x4 __attribute__((vector_size(16)));

inline u32x4 load4(const uint32_t* p) {
  u32x4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline void store4(uint32_t* p, u32x4 v) { std::memcpy(p, &v, sizeof v); }

inline u32x4 twist4(u32x4 upper_from, u32x4 lower_from, u32x4 far) {
  u32x4 y = (upper_from & UPPER_MASK) | (lower_from & LOWER_MASK);
  u32x4 odd = y & 1u;
  return far ^ (y >> 1) ^ (-odd & MATRIX_A);  // -odd is all ones for an odd y
}

inline u32x4 temper4(u32x4 y) {
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}
#endif

// Tempers n consecutive block words.
void temper_run(const uint32_t* words, uint32_t* out, int n) {
  int i = 0;
#ifdef VEMO_MT_VECTOR
  for (; i + 4 <= n; i += 4) store4(out + i, temper4(load4(words + i)));
#endif
  for (; i < n; ++i) out[i] = mt_temper(words[i]);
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

void mt_seed_default(MtState* state) {
  const uint32_t key = 0;
  mt_seed_key(state, &key, 1);
}

void mt_seed_key_start(MtState* state, MtKeyMix* mix, int32_t key_length) {
  mt_seed_scalar(state, 19650218u);
  mix->i = 1;
  mix->j = 0;
  mix->steps_left = key_length > MT_N ? key_length : MT_N;
}

int32_t mt_seed_key_mix(MtState* state, MtKeyMix* mix, const uint32_t* key, int32_t key_length,
                        int32_t steps) {
  uint32_t* w = state->words;
  uint32_t i = mix->i, j = mix->j;
  if (steps > mix->steps_left) steps = mix->steps_left;
  mix->steps_left -= steps;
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
  mix->i = i;
  mix->j = j;
  return mix->steps_left;
}

void mt_seed_key_finish(MtState* state, const MtKeyMix* mix) {
  uint32_t* w = state->words;
  uint32_t i = mix->i;
  for (int32_t steps = MT_N - 1; steps > 0; --steps) {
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

void mt_seed_key(MtState* state, const uint32_t* key, int32_t key_length) {
  MtKeyMix mix;
  mt_seed_key_start(state, &mix, key_length);
  mt_seed_key_mix(state, &mix, key, key_length, mix.steps_left);
  mt_seed_key_finish(state, &mix);
}

// The element-by-element order reads words that earlier steps of the same pass
// replaced; the chunks of four below keep every read as it is there.
void mt_regenerate(MtState* state) {
  uint32_t* w = state->words;
  int k = 0;
  // Steps 0..226 read words k + 1 and k + 397. This loop replaces only words
  // 0..226 and each step replaces only its own word k, so every read sees the
  // old value: a chunk loads words k..k+4 and k+397..k+400 before it stores.
#ifdef VEMO_MT_VECTOR
  for (; k + 4 <= MT_N - MT_M; k += 4) {
    store4(w + k, twist4(load4(w + k), load4(w + k + 1), load4(w + k + MT_M)));
  }
#endif
  for (; k < MT_N - MT_M; ++k) w[k] = twist(w[k], w[k + 1], w[k + MT_M]);
  // Steps 227..622 read word k - 227, which step k - 227 has already replaced,
  // and words k + 1 (old, as above). A chunk of four never reads a word that
  // it writes itself, since 227 > 4; earlier chunks are already stored.
#ifdef VEMO_MT_VECTOR
  for (; k + 4 <= MT_N - 1; k += 4) {
    store4(w + k, twist4(load4(w + k), load4(w + k + 1), load4(w + k + MT_M - MT_N)));
  }
#endif
  for (; k < MT_N - 1; ++k) w[k] = twist(w[k], w[k + 1], w[k + MT_M - MT_N]);
  // The last step reads word 0, replaced by step 0.
  w[MT_N - 1] = twist(w[MT_N - 1], w[0], w[MT_M - 1]);
  state->index = 0;
}

void mt_fill_words(MtState* state, uint32_t* out, int64_t count) {
  int64_t done = 0;
  while (done < count) {
    if (state->index > MT_N - 1) mt_regenerate(state);
    const int left = MT_N - state->index;
    const int run = count - done < left ? static_cast<int>(count - done) : left;
    temper_run(state->words + state->index, out + done, run);
    state->index += run;
    done += run;
  }
}

int mt_peek_block(MtState* state, uint32_t* out) {
  if (state->index > MT_N - 1) mt_regenerate(state);
  const int left = MT_N - state->index;
  temper_run(state->words + state->index, out, left);
  return left;
}

// Every output is written to out[done] and kept by advancing done only when
// it is accepted: no branch on the random value, which a rejection rate of
// up to one half would otherwise mispredict often. The loop stops right after
// the count-th acceptance, so no output beyond it is taken.
void mt_fill_masked(MtState* state, uint32_t base, uint32_t range, uint32_t mask, uint32_t* out,
                    int64_t count) {
  uint32_t words[MT_N];
  int64_t done = 0;
  while (done < count) {
    const int available = mt_peek_block(state, words);
    int used = 0;
    for (; used < available && done < count; ++used) {
      const uint32_t v = words[used] & mask;
      out[done] = base + v;
      done += v <= range;
    }
    state->index += used;
  }
}

void mt_fill_word_doubles(MtState* state, double* out, int64_t count) {
  uint32_t words[MT_N];
  for (int64_t done = 0; done < count;) {
    const int run = count - done < MT_N ? static_cast<int>(count - done) : MT_N;
    mt_fill_words(state, words, run);
    for (int i = 0; i < run; ++i) out[done + i] = static_cast<double>(words[i]);
    done += run;
  }
}

// Each double is (a * 2^26 + b) * 2^-53 with a < 2^27 and b < 2^26, as in
// mt_next_double. In double arithmetic every step there is exact: a * 2^26 is
// below 2^53, the sum is an integer below 2^53, and scaling by a power of two
// loses nothing. So the integer (a << 26) | b, which is that sum, converted
// once and scaled, has identical bits, and no contraction can change it.
void mt_fill_doubles(MtState* state, double* out, int64_t count) {
  uint32_t words[MT_N];
  constexpr int pairs = MT_N / 2;
  for (int64_t done = 0; done < count;) {
    const int run = count - done < pairs ? static_cast<int>(count - done) : pairs;
    mt_fill_words(state, words, 2 * run);
    for (int i = 0; i < run; ++i) {
      const uint64_t a = words[2 * i] >> 5;
      const uint64_t b = words[2 * i + 1] >> 6;
      out[done + i] = static_cast<double>(static_cast<int64_t>((a << 26) | b)) *
                      (1.0 / 9007199254740992.0);
    }
    done += run;
  }
}
