// MT19937 (Matsumoto & Nishimura, 1998): record and core operations.
// Plain C++ over fixed-width integers; no R headers, so it can be tested alone.
#ifndef VEMO_MT_CORE_H
#define VEMO_MT_CORE_H

#include <cstdint>

constexpr int MT_N = 624;
constexpr int MT_M = 397;

struct MtState {
  uint32_t words[MT_N];
  int32_t index;               // 0..624; 624 means regenerate before the next output
  uint32_t has_cached_normal;  // 0 or 1
  double cached_normal;        // pending normal deviate; 0.0 when none is pending
};

void mt_seed_scalar(MtState* state, uint32_t seed);
void mt_seed_key(MtState* state, const uint32_t* key, int32_t key_length);
// mt_seed_key in pieces, for callers that check for interrupts between them:
// start, then mix until no step is left, then finish.
struct MtKeyMix {
  uint32_t i;           // 1..623: the next word the key is mixed into
  uint32_t j;           // 0..key_length - 1: the next key word
  int32_t steps_left;   // of max(key_length, 624) mixing steps
};
void mt_seed_key_start(MtState* state, MtKeyMix* mix, int32_t key_length);
// Runs at most `steps` mixing steps; returns how many are left.
int32_t mt_seed_key_mix(MtState* state, MtKeyMix* mix, const uint32_t* key, int32_t key_length,
                        int32_t steps);
void mt_seed_key_finish(MtState* state, const MtKeyMix* mix);
// The default seed: the one-word key 0.
void mt_seed_default(MtState* state);
void mt_regenerate(MtState* state);

// Only the top bit of the first word and the other 623 words carry the state.
// When all of them are zero the generator returns 0 forever (and the polar
// normal method would retry without end), so such words are never imported.
inline bool mt_words_degenerate(const uint32_t* words) {
  if (words[0] & 0x80000000u) return false;
  for (int i = 1; i < MT_N; ++i) {
    if (words[i] != 0) return false;
  }
  return true;
}

// Bulk draws for vectors: exactly the values, in the same order, of `count`
// calls of mt_next32 (as an exact double for mt_fill_word_doubles) or of
// mt_next_double, leaving the record as those calls would. They temper whole
// runs of the block at once instead of one output per call.
void mt_fill_words(MtState* state, uint32_t* out, int64_t count);
void mt_fill_word_doubles(MtState* state, double* out, int64_t count);
void mt_fill_doubles(MtState* state, double* out, int64_t count);

// For draws that use an unknown number of outputs (rejection loops): tempers
// the outputs left in the block into out (regenerating the block first if it
// is used up) without taking them, and returns how many there are, 1 to 624.
// A caller that then uses the first k of them adds k to state->index; the
// record is then exactly as after k calls of mt_next32. Peek only when at
// least one output will be taken: an early regeneration would not change the
// stream, but it would change the state that ffi_mt_getstate reports.
int mt_peek_block(MtState* state, uint32_t* out);

// Masked rejection in bulk: out[i] = base + v (mod 2^32) for the i-th output
// v = mt_next32 & mask that is <= range, rejected ones skipped; the outputs
// used are exactly those count such draws would use. range >= 1, and mask is
// range with every bit below its top bit set.
void mt_fill_masked(MtState* state, uint32_t base, uint32_t range, uint32_t mask, uint32_t* out,
                    int64_t count);

inline uint32_t mt_temper(uint32_t y) {
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}

inline uint32_t mt_next32(MtState* state) {
  // Signed comparison on purpose: any index past the block forces a regeneration.
  if (state->index > MT_N - 1) mt_regenerate(state);
  return mt_temper(state->words[state->index++]);
}

// 53-bit double in [0, 1) from two outputs: 27 high bits, then 26 low bits.
inline double mt_next_double(MtState* state) {
  uint32_t a = mt_next32(state) >> 5;
  uint32_t b = mt_next32(state) >> 6;
  return (a * 67108864.0 + b) * (1.0 / 9007199254740992.0);
}

#endif
