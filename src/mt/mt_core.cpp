#include "mt/mt_core.h"

namespace {

// Tempers n consecutive block words, four at a time where the engine header
// has vector operations.
void temper_run(const uint32_t* words, uint32_t* out, int n) {
  int i = 0;
#ifdef VEMO_MT_VECTOR
  using namespace vemo::detail;
  for (; i + 4 <= n; i += 4) store4(out + i, mt_temper_words(load4(words + i)));
#endif
  for (; i < n; ++i) out[i] = mt_temper(words[i]);
}

}  // namespace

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
