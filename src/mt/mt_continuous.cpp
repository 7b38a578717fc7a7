#include "mt/mt_continuous.h"

#include <cmath>

#include "rounded.h"

namespace {

// out[i] = f(u_i) for the uniforms u_i that mt_fill_doubles would give, in
// one pass: each u is made from its two words exactly as there (an integer
// below 2^53, converted once and scaled by 2^-53) and turned into the result
// while still in a register.
template <class F>
void fill_from_uniforms(MtState* state, double* out, int64_t count, F f) {
  uint32_t words[MT_N];
  constexpr int pairs = MT_N / 2;
  for (int64_t done = 0; done < count;) {
    const int run = count - done < pairs ? static_cast<int>(count - done) : pairs;
    mt_fill_words(state, words, 2 * run);
    for (int i = 0; i < run; ++i) {
      const uint64_t a = words[2 * i] >> 5;
      const uint64_t b = words[2 * i + 1] >> 6;
      const double u = static_cast<double>(static_cast<int64_t>((a << 26) | b)) * (1.0 / 9007199254740992.0);
      out[done + i] = f(u);
    }
    done += run;
  }
}

}  // namespace

// The formulas are the engine header's, as for single draws.
void mt_fill_uniform(MtState* state, double* out, int64_t count, double min, double max) {
  fill_from_uniforms(state, out, count, [=](double u) { return vemo::uniform_from(u, min, max); });
}

void mt_fill_exponential(MtState* state, double* out, int64_t count, double rate) {
  fill_from_uniforms(state, out, count, [=](double u) { return vemo::exponential_from(u, rate); });
}
