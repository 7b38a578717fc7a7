// vemo's PCG64 engine (O'Neill, 2014): 128-bit LCG state with the XSL-RR
// output, header-only.
//
// The same code the vemo R package runs: for the same seed, every function
// here returns the same values, bit for bit and in the same order, as the R
// function it names (pcg64_random(), pcg64_integers(), ...). Two layers:
//
//  * the record Pcg64State and free functions taking a pointer to it;
//  * the classes vemo::pcg64 (owns a record) and vemo::pcg64_ref (draws from
//    a record held elsewhere, such as an R generator object: see
//    vemo/r_api.h). Both are standard UniformRandomBitGenerators of 64-bit
//    words, so std::shuffle and the <random> distributions accept them.
//
// The 128-bit step uses the compiler's unsigned __int128 where there is one,
// and otherwise a portable version on 64-bit halves; both give the same bits.
// Define VEMO_PCG64_PORTABLE to force the portable version.
//
// C++11 or later; no R headers, no exceptions, no allocation, no global
// state. Nothing is checked at run time: each function states what it
// expects of its arguments.
#ifndef VEMO_PCG64_H
#define VEMO_PCG64_H

#include <cstddef>
#include <cstdint>

#include "common.h"
#include "continuous.h"
#include "discrete.h"
#include "distributions.h"
#include "sampling.h"

#if defined(__SIZEOF_INT128__) && !defined(VEMO_PCG64_PORTABLE)
#define VEMO_PCG64_HAS_INT128 1
#endif

namespace vemo {

// The generator record. The R package keeps exactly this struct behind each
// generator object, so a record reached through vemo/r_api.h is one of these.
struct Pcg64State {
  uint64_t state_hi;     // 128-bit state, high half
  uint64_t state_lo;     // 128-bit state, low half
  uint64_t inc_hi;       // 128-bit increment, high half
  uint64_t inc_lo;       // 128-bit increment, low half; always odd after seeding
  uint32_t has_spare32;  // 0 or 1: whether spare32 still holds an unreturned half-word
  uint32_t spare32;      // upper half of the last 64-bit output drawn by pcg64_next32
};

constexpr uint64_t PCG64_MULT_HI = 0x2360ED051FC65DA4u;
constexpr uint64_t PCG64_MULT_LO = 0x4385DF649FCCF645u;

// High 64 bits of the 128-bit product a * b, from four 32x32->64 products.
inline uint64_t pcg64_mulhi_portable(uint64_t a, uint64_t b) {
  uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32;
  uint64_t b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
  uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  // At most 3 * (2^32 - 1): no overflow.
  uint64_t mid = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
  return p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32);
}

// state = state * multiplier + inc (mod 2^128) on 64-bit halves.
inline void pcg64_step_portable(Pcg64State* s) {
  uint64_t lo = s->state_lo * PCG64_MULT_LO;
  uint64_t hi = pcg64_mulhi_portable(s->state_lo, PCG64_MULT_LO) + s->state_hi * PCG64_MULT_LO +
                s->state_lo * PCG64_MULT_HI + s->inc_hi;
  uint64_t new_lo = lo + s->inc_lo;
  hi += new_lo < lo;  // carry out of the low half
  s->state_hi = hi;
  s->state_lo = new_lo;
}

#ifdef VEMO_PCG64_HAS_INT128
inline void pcg64_step_int128(Pcg64State* s) {
  __extension__ typedef unsigned __int128 u128;  // __extension__: no -Wpedantic warning
  u128 state = (static_cast<u128>(s->state_hi) << 64) | s->state_lo;
  u128 inc = (static_cast<u128>(s->inc_hi) << 64) | s->inc_lo;
  u128 mult = (static_cast<u128>(PCG64_MULT_HI) << 64) | PCG64_MULT_LO;
  state = state * mult + inc;
  s->state_hi = static_cast<uint64_t>(state >> 64);
  s->state_lo = static_cast<uint64_t>(state);
}
#endif

// One LCG step: state = state * multiplier + inc (mod 2^128).
inline void pcg64_step(Pcg64State* state) {
#ifdef VEMO_PCG64_HAS_INT128
  pcg64_step_int128(state);
#else
  pcg64_step_portable(state);
#endif
}

// XSL-RR: fold the state's halves together and rotate by its top 6 bits.
inline uint64_t pcg64_output(uint64_t state_hi, uint64_t state_lo) {
  uint64_t x = state_hi ^ state_lo;
  unsigned rot = static_cast<unsigned>(state_hi >> 58);
  return (x >> rot) | (x << ((64u - rot) & 63u));
}

// The next 64-bit output, formed from the state after the step.
inline uint64_t pcg64_next64(Pcg64State* state) {
  pcg64_step(state);
  return pcg64_output(state->state_hi, state->state_lo);
}

// One 64-bit output serves two 32-bit draws: low half now, high half next
// time. The pending half belongs to the record, so it carries over between
// calls; only the integer draws use it.
inline uint32_t pcg64_next32(Pcg64State* state) {
  if (state->has_spare32) {
    state->has_spare32 = 0;
    return state->spare32;
  }
  uint64_t x = pcg64_next64(state);
  state->spare32 = static_cast<uint32_t>(x >> 32);
  state->has_spare32 = 1;
  return static_cast<uint32_t>(x);
}

// As pcg64_random() in R: the top 53 bits of one 64-bit output, in [0, 1).
// Neither uses nor clears a pending half-word.
inline double pcg64_next_double(Pcg64State* state) {
  return static_cast<double>(pcg64_next64(state) >> 11) * (1.0 / 9007199254740992.0);
}

// As pcg64_uniform() in R: min + (max - min) * u, each step rounded.
inline double pcg64_uniform(Pcg64State* state, double min, double max) {
  return uniform_from(pcg64_next_double(state), min, max);
}

// As pcg64_integers() in R, for one value: an integer in [low, high) by
// Lemire's nearly divisionless method on 32-bit draws. low < high. The top
// half of draw * range is the offset, drawn again only when the low half
// falls below (2^32 - range) mod range, which is worked out only then.
inline int32_t pcg64_integer(Pcg64State* state, int32_t low, int32_t high) {
  const uint32_t range = static_cast<uint32_t>(high) - static_cast<uint32_t>(low);
  uint64_t m = static_cast<uint64_t>(pcg64_next32(state)) * range;
  if (static_cast<uint32_t>(m) < range) {
    const uint32_t threshold = (0u - range) % range;
    while (static_cast<uint32_t>(m) < threshold) {
      m = static_cast<uint64_t>(pcg64_next32(state)) * range;
    }
  }
  return detail::as_signed32(static_cast<uint32_t>(low) + static_cast<uint32_t>(m >> 32));
}

// ---------------------------------------------------------------------------
// Seeding from one 32-bit word, as pcg64_seed() in R (which reduces its
// seed modulo 2^32 first).

namespace detail {

// Seeding hash: a running multiplier (hc) scrambles each pool word, then the
// words are mixed into each other so every bit of the seed reaches every word.
constexpr uint32_t PCG64_HASH_INIT_A = 0x43B0D7E5u;
constexpr uint32_t PCG64_HASH_MULT_A = 0x931E8875u;
constexpr uint32_t PCG64_MIX_MULT_L = 0xCA01F9DDu;
constexpr uint32_t PCG64_MIX_MULT_R = 0x4973F715u;
constexpr uint32_t PCG64_HASH_INIT_B = 0x8B51F9DDu;
constexpr uint32_t PCG64_HASH_MULT_B = 0x58F38DEDu;
constexpr int PCG64_XSHIFT = 16;

inline uint32_t pcg64_pool_hash(uint32_t v, uint32_t* hc) {
  v ^= *hc;
  *hc *= PCG64_HASH_MULT_A;
  v *= *hc;
  return v ^ (v >> PCG64_XSHIFT);
}

inline uint32_t pcg64_pool_mix(uint32_t x, uint32_t y) {
  uint32_t r = PCG64_MIX_MULT_L * x - PCG64_MIX_MULT_R * y;
  return r ^ (r >> PCG64_XSHIFT);
}

}  // namespace detail

// Seeding from entropy words and a spawn key, as pcg64(seed, spawn_key) in R:
// entropy[0..n_entropy) (n_entropy >= 1) and key[0..n_key) (n_key may be 0;
// key may then be null). The assembled words are the entropy, padded with
// zero words to four when a key follows (so a key never reads as entropy),
// then the key. The first four words are hashed into the pool and mixed into
// each other; every further word is then folded into all four.
struct Pcg64SeedWords {
  const uint32_t* entropy;
  size_t n_entropy;
  const uint32_t* key;
  size_t n_key;

  size_t padded_entropy() const { return n_key > 0 && n_entropy < 4 ? 4 : n_entropy; }
  size_t length() const { return padded_entropy() + n_key; }
  uint32_t at(size_t i) const {
    if (i < n_entropy) return entropy[i];
    return i < padded_entropy() ? 0u : key[i - padded_entropy()];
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
  using detail::pcg64_pool_hash;
  using detail::pcg64_pool_mix;
  const size_t length = words.length();
  p->hc = detail::PCG64_HASH_INIT_A;
  for (size_t i = 0; i < 4; ++i) {
    p->pool[i] = pcg64_pool_hash(i < length ? words.at(i) : 0u, &p->hc);
  }
  for (int src = 0; src < 4; ++src) {
    for (int dst = 0; dst < 4; ++dst) {
      if (src == dst) continue;
      p->pool[dst] = pcg64_pool_mix(p->pool[dst], pcg64_pool_hash(p->pool[src], &p->hc));
    }
  }
}

// Folds words [from, to) into all four, for from >= 4, in order: a long seed
// can be taken in slices (a caller may check for interrupts between them).
inline void pcg64_seed_pool_fold(const Pcg64SeedWords& words, Pcg64SeedPool* p, size_t from,
                                 size_t to) {
  using detail::pcg64_pool_hash;
  using detail::pcg64_pool_mix;
  for (size_t src = from; src < to; ++src) {
    const uint32_t word = words.at(src);
    for (int dst = 0; dst < 4; ++dst) {
      p->pool[dst] = pcg64_pool_mix(p->pool[dst], pcg64_pool_hash(word, &p->hc));
    }
  }
}

// The four 64-bit words built from the mixed pool (v[0], v[1] make the
// starting state, v[2], v[3] the stream).
inline void pcg64_seed_pool_finish(const Pcg64SeedPool& p, uint64_t v[4]) {
  uint32_t hb = detail::PCG64_HASH_INIT_B;
  uint32_t w[8];
  for (int i = 0; i < 8; ++i) {
    uint32_t x = p.pool[i % 4] ^ hb;
    hb *= detail::PCG64_HASH_MULT_B;
    x *= hb;
    w[i] = x ^ (x >> detail::PCG64_XSHIFT);
  }
  for (int k = 0; k < 4; ++k) v[k] = w[2 * k] | (static_cast<uint64_t>(w[2 * k + 1]) << 32);
}

// The first stages of seeding, exposed so they can be checked on their own:
// the entropy pool after mixing and the four 64-bit words built from it.
inline void pcg64_seed_words_expand(const Pcg64SeedWords& words, uint32_t pool[4], uint64_t v[4]) {
  Pcg64SeedPool p;
  pcg64_seed_pool_start(words, &p);
  pcg64_seed_pool_fold(words, &p, 4, words.length());
  pcg64_seed_pool_finish(p, v);
  for (int i = 0; i < 4; ++i) pool[i] = p.pool[i];
}

// One 32-bit seed: the one-word entropy pool without a key.
inline void pcg64_seed_expand(uint32_t seed, uint32_t pool[4], uint64_t v[4]) {
  pcg64_seed_words_expand(Pcg64SeedWords{&seed, 1, nullptr, 0}, pool, v);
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

// As pcg64_seed() in R with a seed from 0 to 2^32 - 1.
inline void pcg64_seed_u32(Pcg64State* state, uint32_t seed) {
  pcg64_seed_words(state, Pcg64SeedWords{&seed, 1, nullptr, 0});
}

// ---------------------------------------------------------------------------
// Moving a stream by any number of steps at once, as pcg64_advance() and
// pcg64_jump() in R. k steps of the LCG s -> a s + c are one affine map
// s -> A s + G c, with A = a^k and G = 1 + a + ... + a^(k-1); any k is the
// product of the maps for its set bits, each the square of the one before
// (Brown, "Random number generation with arbitrary strides", 1994).

// A 128-bit number as (high, low) halves.
struct U128 {
  uint64_t hi;
  uint64_t lo;
};

// x * m + c (mod 2^128).
inline U128 u128_mul_add(U128 x, U128 m, U128 c) {
#ifdef VEMO_PCG64_HAS_INT128
  __extension__ typedef unsigned __int128 u128;
  u128 r = ((static_cast<u128>(x.hi) << 64) | x.lo) * ((static_cast<u128>(m.hi) << 64) | m.lo) +
           ((static_cast<u128>(c.hi) << 64) | c.lo);
  return U128{static_cast<uint64_t>(r >> 64), static_cast<uint64_t>(r)};
#else
  uint64_t lo = x.lo * m.lo;
  uint64_t hi = pcg64_mulhi_portable(x.lo, m.lo) + x.hi * m.lo + x.lo * m.hi + c.hi;
  uint64_t new_lo = lo + c.lo;
  hi += new_lo < lo;
  return U128{hi, new_lo};
#endif
}

// The odd integer nearest 2^128 / golden ratio: jumps of this size spread
// streams evenly around the period.
constexpr U128 PCG64_JUMP = {0x9E3779B97F4A7C15u, 0xF39CC0605CEDC835u};

// Moves the state as if `delta` (mod 2^128; a "negative" delta steps back)
// 64-bit outputs had been drawn. A pending half-word is discarded, since it
// came from the old position.
inline void pcg64_advance(Pcg64State* state, U128 delta) {
  const U128 zero = {0, 0}, one = {0, 1};
  U128 mult = one, sum = zero;                               // the map so far
  U128 step_mult = {PCG64_MULT_HI, PCG64_MULT_LO}, step_sum = one;  // for 2^j steps
  for (int j = 0; j < 128; ++j) {
    const uint64_t word = j < 64 ? delta.lo : delta.hi;
    if ((word >> (j & 63)) & 1u) {
      mult = u128_mul_add(mult, step_mult, zero);
      sum = u128_mul_add(sum, step_mult, step_sum);
    }
    // G_2k = G_k (a^k + 1), A_2k = A_k^2.
    step_sum = u128_mul_add(step_sum, u128_mul_add(step_mult, one, one), zero);
    step_mult = u128_mul_add(step_mult, step_mult, zero);
  }
  const U128 inc = {state->inc_hi, state->inc_lo};
  const U128 s = u128_mul_add(U128{state->state_hi, state->state_lo}, mult,
                              u128_mul_add(sum, inc, zero));
  state->state_hi = s.hi;
  state->state_lo = s.lo;
  state->has_spare32 = 0;
  state->spare32 = 0;
}

// jumps * PCG64_JUMP steps (mod 2^128).
inline void pcg64_jump(Pcg64State* state, U128 jumps) {
  pcg64_advance(state, u128_mul_add(jumps, PCG64_JUMP, U128{0, 0}));
}

// ---------------------------------------------------------------------------
// Engine classes. pcg64_draws holds the methods; Derived supplies record(),
// a pointer to the Pcg64State to draw from.

// Whether a noncentral chi-squared's (df, ncp) lie in pcg64_chisq()'s
// domain: beyond it the Poisson behind df <= 1 has no valid mean.
inline bool chisq_valid(double df, double ncp) {
  return df > 0.0 && std::isfinite(df) && ncp >= 0.0 && std::isfinite(ncp) && (df > 1.0 || ncp <= 2e13);
}

template <class Derived>
class pcg64_draws {
 public:
  typedef uint64_t result_type;
  static constexpr result_type min() { return 0; }
  static constexpr result_type max() { return UINT64_MAX; }

  // The next 64-bit output: the UniformRandomBitGenerator call.
  result_type operator()() { return pcg64_next64(rec()); }

  // As pcg64_seed() in R for seeds from 0 to 2^32 - 1.
  void seed(uint32_t value) { pcg64_seed_u32(rec(), value); }
  // As pcg64_seed(g, seed, spawn_key) in R with the seed's and the key's
  // 32-bit words (n_entropy >= 1; the key may be empty).
  void seed_words(const uint32_t* entropy, size_t n_entropy, const uint32_t* key = nullptr,
                  size_t n_key = 0) {
    pcg64_seed_words(rec(), Pcg64SeedWords{entropy, n_entropy, key, n_key});
  }
  // As pcg64_advance() and pcg64_jump() in R.
  void advance(U128 delta) { pcg64_advance(rec(), delta); }
  void jump(U128 jumps = U128{0, 1}) { pcg64_jump(rec(), jumps); }

  // Draws, named as the R functions.
  double random() { return pcg64_next_double(rec()); }
  double uniform(double min = 0.0, double max = 1.0) { return pcg64_uniform(rec(), min, max); }
  int32_t integers(int32_t low, int32_t high) { return pcg64_integer(rec(), low, high); }
  uint64_t next64() { return pcg64_next64(rec()); }
  uint32_t next32() { return pcg64_next32(rec()); }

  // Distributions (vemo/distributions.h), as pcg64_normal(),
  // pcg64_exponential(), pcg64_gamma(), pcg64_beta() and pcg64_poisson() in
  // R with their default parameters: a standard normal, a standard
  // exponential, a standard gamma of shape a >= 0, a beta of shapes above 0
  // and a Poisson count of mean 0 to 1e13. A parameter outside its domain
  // (NaN included) gives NaN, or -1 from poisson(), and draws nothing.
  double normal() { return dist_normal(self()); }
  double exponential() { return dist_exponential(self()); }
  double gamma(double a) { return dist_gamma_valid(a) ? dist_gamma(self(), a) : NAN; }
  double beta(double a, double b) { return dist_beta_valid(a, b) ? dist_beta(self(), a, b) : NAN; }
  int64_t poisson(double lambda) { return dist_poisson_valid(lambda) ? dist_poisson(self(), lambda) : -1; }

  // Discrete distributions (vemo/discrete.h), as pcg64_binomial(),
  // pcg64_geometric(), pcg64_negative_binomial(), pcg64_hypergeometric(),
  // pcg64_multinomial() and pcg64_logseries() in R, with their domains, except
  // that geometric() gives the trial of the first success (rgeom's count plus
  // one) and multinomial() writes one draw's d counts to out. binomial() and
  // negative_binomial() give -1 for a parameter outside its domain (NaN
  // included), without drawing.
  int64_t binomial(int64_t n, double p) { return dist_binomial_valid(n, p) ? dist_binomial(self(), n, p) : -1; }
  double geometric(double p) { return dist_geometric(self(), p); }
  int64_t negative_binomial(double r, double p) {
    return dist_negative_binomial_valid(r, p) ? dist_negative_binomial(self(), r, p) : -1;
  }
  int64_t hypergeometric(int64_t good, int64_t bad, int64_t k) {
    return dist_hypergeometric(self(), good, bad, k);
  }
  void multinomial(int64_t n, const double* p, int64_t d, int64_t* out) {
    dist_multinomial(self(), n, p, d, out);
  }
  double logseries(double p) { return dist_logseries(self(), p); }

  // More continuous distributions (vemo/continuous.h), as pcg64_t(),
  // pcg64_chisq(), pcg64_f(), ... in R, with their domains; ncp = 0 is the
  // central law. dirichlet() writes one draw's k values to out. Where a
  // rejection loop would never end (a NaN or out-of-domain parameter), the
  // method draws nothing and gives NaN.
  double t(double df) { return df >= 0.1 && std::isfinite(df) ? dist_t(self(), df) : NAN; }
  double chisq(double df, double ncp = 0.0) {
    return chisq_valid(df, ncp) ? dist_noncentral_chisq(self(), df, ncp) : NAN;
  }
  double f(double df1, double df2, double ncp = 0.0) {
    const bool valid = df1 >= 0.1 && df2 >= 0.1 && std::isfinite(df2) && chisq_valid(df1, ncp);
    return valid ? dist_f(self(), df1, df2, ncp) : NAN;
  }
  double cauchy(double location = 0.0, double scale = 1.0) { return dist_cauchy(self(), location, scale); }
  double wald(double mean, double scale) { return dist_wald(self(), mean, scale); }
  double vonmises(double mu, double kappa) {
    return std::isfinite(mu) && kappa >= 0.0 && std::isfinite(kappa) ? dist_vonmises(self(), mu, kappa) : NAN;
  }
  double pareto(double shape) { return dist_pareto(self(), shape); }
  double weibull(double shape, double scale = 1.0) { return dist_weibull(self(), shape, scale); }
  double power(double shape) { return dist_power(self(), shape); }
  double laplace(double location = 0.0, double scale = 1.0) { return dist_laplace(self(), location, scale); }
  double gumbel(double location = 0.0, double scale = 1.0) { return dist_gumbel(self(), location, scale); }
  double logistic(double location = 0.0, double scale = 1.0) {
    return dist_logistic(self(), location, scale);
  }
  double rayleigh(double scale = 1.0) { return dist_rayleigh(self(), scale); }
  double triangular(double min, double max, double mode) { return dist_triangular(self(), min, max, mode); }
  void dirichlet(const double* alpha, int64_t k, double* out) {
    bool valid = k >= 1;
    for (int64_t j = 0; j < k; ++j) valid = valid && alpha[j] > 0.0 && std::isfinite(alpha[j]);
    if (valid) {
      dist_dirichlet(self(), alpha, k, out);
    } else {
      for (int64_t j = 0; j < k; ++j) out[j] = NAN;
    }
  }
  // Sampling (vemo/sampling.h), as in R: bounded(r) is an integer uniform
  // on 0..r (r < 2^64 - 1) as pcg64_sample_int() draws them, by Lemire's
  // method; shuffle() reorders a[0..n) in place as pcg64_shuffle() does;
  // bytes() fills out[0..n) as pcg64_bytes(); zipf() as pcg64_zipf(), a > 1;
  // mvhypergeometric() writes one draw's d counts to out as
  // pcg64_mvhypergeometric(method = "marginals"), colours summing below 10^9.
  uint64_t bounded(uint64_t r) { return bounded_lemire(self(), r); }
  template <class T>
  void shuffle(T* a, size_t n) { shuffle_masked(self(), a, n); }
  void bytes(unsigned char* out, size_t n) { random_bytes(self(), out, n); }
  // Outside their domains these draw nothing: zipf() gives NaN (near a = 1
  // its loop would all but never end), mvhypergeometric() counts of -1.
  double zipf(double a) { return a - 1.0 >= 1e-6 ? dist_zipf(self(), a) : NAN; }
  void mvhypergeometric(const int64_t* colors, int64_t d, int64_t size, int64_t* out) {
    int64_t total = 0;
    bool valid = true;
    for (int64_t j = 0; j < d && valid; ++j) {
      valid = colors[j] >= 0 && colors[j] < 1000000000;
      total += valid ? colors[j] : 0;
    }
    if (valid && total < 1000000000 && size >= 0 && size <= total) {
      dist_mvhypergeometric_marginals(self(), colors, d, total, size, out);
    } else {
      for (int64_t j = 0; j < d; ++j) out[j] = -1;
    }
  }

  // The record itself: read or write it to save and restore the state.
  Pcg64State& state() { return *rec(); }
  const Pcg64State& state() const { return *static_cast<const Derived*>(this)->record(); }

 private:
  Pcg64State* rec() { return static_cast<Derived*>(this)->record(); }
  Derived& self() { return static_cast<Derived&>(*this); }
};

// An engine that owns its record; a copy is an independent generator that
// continues from the same point. Seeded with 42 unless told otherwise, as
// pcg64() in R.
class pcg64 : public pcg64_draws<pcg64> {
 public:
  explicit pcg64(uint32_t seed = 42) { pcg64_seed_u32(&state_, seed); }

  Pcg64State* record() { return &state_; }
  const Pcg64State* record() const { return &state_; }

 private:
  Pcg64State state_;
};

// An engine that draws from a record it does not own (the record must
// outlive it); copies draw from the same record, as one stream.
class pcg64_ref : public pcg64_draws<pcg64_ref> {
 public:
  explicit pcg64_ref(Pcg64State* state) : state_(state) {}

  Pcg64State* record() { return state_; }
  const Pcg64State* record() const { return state_; }

 private:
  Pcg64State* state_;
};

}  // namespace vemo

#endif
