// MT19937 as base R's generator. R keeps at most 625 words for a
// user-supplied generator, and the record's 624 words and its position are
// exactly that, so base R's draws work on one record in place and R copies
// its first 625 words. The cached normal has no room there; base R never
// uses it (its normals are made from uniforms).
#include <cstddef>

#include "host/base_rng.h"

namespace {

MtState base;

static_assert(sizeof(int) == sizeof(uint32_t), "R's seed words are 32-bit integers");
static_assert(offsetof(MtState, index) == MT_N * sizeof(uint32_t),
              "the position follows the 624 words, as R copies them");

// Words R copied in may hold any position, and any state at all. A position
// outside 0..624 counts as 624: the block is regenerated before the next
// output, as after a seeding. A state of zeros, from which MT19937 gives
// zeros forever, gets the top bit of its first word set, as the key seeding
// leaves it.
void settle_position(MtState* s) {
  if (s->index < 0 || s->index > MT_N) s->index = MT_N;
}

void settle_state(MtState* s) {
  if (mt_words_degenerate(s->words)) s->words[0] |= 0x80000000u;
}

// A degenerate state has zeros in words 1..623 and a clear top bit in word 0,
// so checking the state whenever the word about to be taken is zero, or is
// word 0, or is about to be regenerated, settles every such state before any
// output of it is used. Regeneration keeps a valid state valid.
uint32_t next_word(MtState* s) {
  settle_position(s);
  if (s->index == 0 || s->index == MT_N || s->words[s->index] == 0) settle_state(s);
  return mt_next32(s);
}

}  // namespace

int* mt_base_words() { return reinterpret_cast<int*>(&base); }

double mt_base_uniform() {
  const int32_t i = base.index;
  if (i > 0 && i < MT_N - 1 && base.words[i] != 0 && base.words[i + 1] != 0) {
    return mt_next_double(&base);
  }
  const uint64_t a = next_word(&base) >> 5;
  const uint64_t b = next_word(&base) >> 6;
  return vemo::detail::mt_double_from(a, b);
}

// mt19937(seed) ignores the sign: the key is the single word |seed|.
void mt_base_seed(int32_t seed) {
  const uint32_t word = static_cast<uint32_t>(seed);
  const uint32_t key = seed < 0 ? 0u - word : word;
  mt_seed_key(&base, &key, 1);
}

void mt_base_set(const MtState* from) {
  base = *from;
  settle_position(&base);
  base.has_cached_normal = 0;
  base.cached_normal = 0.0;
}

// What the next draw will find, settled as it would settle it.
void mt_base_get(MtState* to) {
  *to = base;
  settle_position(to);
  settle_state(to);
  to->has_cached_normal = 0;
  to->cached_normal = 0.0;
}
