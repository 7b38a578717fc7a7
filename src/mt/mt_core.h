// MT19937 for the package's routines: the engine itself is the public header
// (inst/include/vemo/mt19937.h); here are the bulk draws that fill vectors.
#ifndef VEMO_MT_CORE_H
#define VEMO_MT_CORE_H

#include <cstdint>

#include <vemo/mt19937.h>

using vemo::MT_M;
using vemo::MT_N;
using vemo::MtKeyMix;
using vemo::MtState;
using vemo::mt_next32;
using vemo::mt_next_double;
using vemo::mt_regenerate;
using vemo::mt_seed_default;
using vemo::mt_seed_key;
using vemo::mt_seed_key_finish;
using vemo::mt_seed_key_mix;
using vemo::mt_seed_key_start;
using vemo::mt_seed_scalar;
using vemo::mt_temper;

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

// out[i] = f(u_i) for the uniforms u_i that mt_fill_doubles gives, in one
// pass. Each u is (a * 2^26 + b) * 2^-53 with a < 2^27 and b < 2^26, as in
// mt_next_double. In double arithmetic every step there is exact: a * 2^26 is
// below 2^53, the sum is an integer below 2^53, and scaling by a power of two
// loses nothing. So the integer (a << 26) | b, which is that sum, converted
// once and scaled, has identical bits, and no contraction can change it.
template <class F>
void mt_fill_from_uniforms(MtState* state, double* out, int64_t count, F f) {
  uint32_t words[MT_N];
  constexpr int pairs = MT_N / 2;
  for (int64_t done = 0; done < count;) {
    const int run = count - done < pairs ? static_cast<int>(count - done) : pairs;
    mt_fill_words(state, words, 2 * run);
    for (int i = 0; i < run; ++i) {
      const uint64_t a = words[2 * i] >> 5;
      const uint64_t b = words[2 * i + 1] >> 6;
      out[done + i] = f(static_cast<double>(static_cast<int64_t>((a << 26) | b)) *
                        (1.0 / 9007199254740992.0));
    }
    done += run;
  }
}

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

#endif
