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

void mt_fill_doubles(MtState* state, double* out, int64_t count) {
  mt_fill_from_uniforms(state, out, count, [](double u) { return u; });
}
